-- PRODUKCJA ZWIERZĘCA: the herd turnover of client :I in farming year :D, one row per
-- animal type, ordered by animal group. Housing systems that do not apply to a type
-- (its G_c, P_c, Bz_c or So_c flag is not 1) come out empty, as on the herd page.
select g.id as id_group_animal,
       coalesce(g.name, '') as group_animal_name,
       t.name as type_animal_name,
       o.Il_mies_grup,
       o.stan_na_pocz,
       o.pr_z_ur,
       o.pr_z_przek,
       o.pr_z_zakup,
       o.pr_razem,
       o.roz_przek,
       o.roz_sprzed,
       o.roz_pad,
       o.roz_razem,
       o.stan_na_kon,
       o.przelotow,
       o.stan_sr,
       t.coef_DJP,
       o.col_DJP,
       case when t.G_c = 1 then o.gl_ob_col_sr end as gl_ob_col_sr,
       case when t.G_c = 1 then o.gl_ob_prod_og end as gl_ob_prod_og,
       case when t.G_c = 1 then o.gl_ob_og_v_naw end as gl_ob_og_v_naw,
       case when t.P_c = 1 then o.pl_ob_col_sr end as pl_ob_col_sr,
       case when t.P_c = 1 then o.pl_ob_prod_og end as pl_ob_prod_og,
       case when t.P_c = 1 then o.pl_ob_og_v_naw end as pl_ob_og_v_naw,
       case when t.P_c = 1 then o.pl_ob_g_prod_og end as pl_ob_g_prod_og,
       case when t.P_c = 1 then o.pl_ob_g_og_v_naw end as pl_ob_g_og_v_naw,
       case when t.Bz_c = 1 then o.bz_col_sr end as bz_col_sr,
       case when t.Bz_c = 1 then o.bz_prod_og end as bz_prod_og,
       case when t.Bz_c = 1 then o.bz_og_v_naw end as bz_og_v_naw,
       case when t.So_c = 1 then o.so_col_sr end as so_col_sr,
       case when t.So_c = 1 then o.so_prod_og end as so_prod_og,
       case when t.So_c = 1 then o.so_og_v_naw end as so_og_v_naw,
       round(case when t.G_c = 1 then coalesce(o.gl_ob_og_v_naw, 0) else 0 end
           + case when t.P_c = 1 then coalesce(o.pl_ob_og_v_naw, 0) + coalesce(o.pl_ob_g_og_v_naw, 0) else 0 end
           + case when t.Bz_c = 1 then coalesce(o.bz_og_v_naw, 0) else 0 end
           + case when t.So_c = 1 then coalesce(o.so_og_v_naw, 0) else 0 end, 2) as n_razem,
       i.code_firm,
       i.name_firm,
       y.year,
       (cast(y.year as integer) - 2) || '-07-01' as okres_od,
       (cast(y.year as integer) - 1) || '-06-30' as okres_do
  from t_obrot_stada o
  join t_info i on i.id = o.id_info
  left join t_year y on y.id = o.id_year
  left join t_type_animal t on t.id = o.id_type_animal
  left join t_group_animal g on g.id = t.id_group_animal
 where o.id_info = :I
   and o.id_year = :D
 order by t.id_group_animal, o.id_type_animal, o.id
