-- Rejestr nawożenia: the plots of client :I in farming year :D with their natural and
-- mineral fertiliser applications, one row per application (a plot without any gives one
-- row without an application), with the nitrogen each brings per hectare and on the plot,
-- its effective nitrogen, and the plot's balance and warnings: more than 170 kg N/ha from
-- natural fertilisers, nitrogen applied where none may be, coverage above 100 %.
-- Dates are stored as dd.mm.yyyy (dialogs) or yyyy-mm-dd (register import); a date whose
-- full form is not to be printed shows its month and year only.
select p.id as id_plot,
       p.rol_dz,
       p.nom_dz,
       p.pow_h,
       coalesce(c.uprawa, p.uprawa_file) as uprawa,
       p.plon_t,
       p.Field_3,
       coalesce(p.Field_5, 0) as Field_5,
       p.Field_6,
       p.Field_7,
       coalesce(p.Field_8, 0) as Field_8,
       coalesce(p.Daw_nn_N_all, 0) as Daw_nn_N_all,
       coalesce(p.Daw_nm_N_all, 0) as Daw_nm_N_all,
       case when coalesce(p.Daw_nn_N_all, 0) > 170
            then 'Dawka azotu z nawozów naturalnych przekracza 170 kg N/ha. ' else '' end
       || case when p.Field_6 = 0 and p.Field_8 > 0.01
            then 'Zastosowano azot na działce, na której dawka możliwa do zastosowania wynosi 0. ' else '' end
       || case when p.Field_8 > 100
            then 'Pokrycie zapotrzebowania na azot przekracza 100%.' else '' end as ostrzezenia,
       a.rodzaj,
       a.kol,
       case when a.data_iso is null then null
            when a.chk_full_data = 1 then substr(a.data_iso, 9, 2) || '.' || substr(a.data_iso, 6, 2) || '.' || substr(a.data_iso, 1, 4)
            else substr(a.data_iso, 6, 2) || '.' || substr(a.data_iso, 1, 4) end as data_zast,
       case when a.kol is null then null when a.chk_fact_data = 1 then 'rzeczywisty' else 'planowany' end as termin_rodz,
       tr.name_term,
       a.naw,
       a.dawka,
       a.jedn_ha,
       a.ilosc_dz,
       a.jedn,
       a.n_ha,
       round(a.n_ha * p.pow_h, 2) as n_dz,
       a.n_dzial,
       i.code_firm,
       i.name_firm,
       i.adress_firm,
       i.code_post,
       i.name_post,
       y.year,
       (cast(y.year as integer) - 1) || '/' || y.year as rok_gosp
  from t_plan_nawozovy p
  join t_info i on i.id = p.id_info
  left join t_year y on y.id = p.id_year
  left join t_culture c on c.id = p.id_uprawa
  left join (
        select d.id_plan_nawozovy as id_plot,
               1 as kol,
               'naturalny' as rodzaj,
               case when substr(d.data_add_natural, 3, 1) = '.'
                    then substr(d.data_add_natural, 7, 4) || '-' || substr(d.data_add_natural, 4, 2) || '-' || substr(d.data_add_natural, 1, 2)
                    else d.data_add_natural end as data_iso,
               d.chk_full_data,
               d.chk_fact_data,
               d.id_term,
               n.name as naw,
               d.col_naw_natur_tn as dawka,
               case when n.id_natural_fert in (13, 14, 18) or n.id_group_ob_przed in (4, 5) then 'm³/ha' else 't/ha' end as jedn_ha,
               round(d.col_naw_natur_tn * pl.pow_h, 2) as ilosc_dz,
               case when n.id_natural_fert in (13, 14, 18) or n.id_group_ob_przed in (4, 5) then 'm³' else 't' end as jedn,
               round(d.col_naw_natur_tn * n.col_Azot_tn, 2) as n_ha,
               round(d.col_naw_natur_tn * n.col_Azot_tn * case when d.id_term = 1 then n.J else n.W end, 2) as n_dzial
          from t_plan_nawozovy_natural_detail d
          join t_plan_nawozovy pl on pl.id = d.id_plan_nawozovy
          left join t_list_natural n on n.id = d.id_naw_natural and n.id_info = pl.id_info and n.id_year = pl.id_year
        union all
        select m.id_plan_nawozovy,
               2,
               'mineralny',
               case when substr(m.data_add_mineral, 3, 1) = '.'
                    then substr(m.data_add_mineral, 7, 4) || '-' || substr(m.data_add_mineral, 4, 2) || '-' || substr(m.data_add_mineral, 1, 2)
                    else m.data_add_mineral end,
               m.chk_full_data,
               m.chk_fact_data,
               m.id_term,
               f.Name,
               m.col_naw_mineral_tn_ga,
               'kg/ha',
               m.col_naw_mineral_tn_pow,
               'kg',
               round(m.col_naw_mineral_tn_ga * f.N / 100, 2),
               round(m.col_naw_mineral_tn_ga * f.N / 100 * s.coef_calc, 2)
          from t_plan_nawozovy_mineral_detail m
          join t_plan_nawozovy pl on pl.id = m.id_plan_nawozovy
          left join t_list_mineral_nitr_fert f on f.id = m.id_naw_mineral and f.id_info = pl.id_info and f.id_year = pl.id_year
          left join t_soil_category s on s.id = pl.id_kat_gleby
       ) a on a.id_plot = p.id
  left join t_term tr on tr.id = a.id_term
 where p.id_info = :I
   and p.id_year = :D
 order by p.rol_dz, p.id, a.kol, a.data_iso
