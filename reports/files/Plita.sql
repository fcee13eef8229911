-- Składowanie nawozów naturalnych: the storage row of client :I in farming year :D (its
-- answers and the fifteen sizes), joined with the herd rows it was sized from, one row per
-- animal type. The livestock units are counted as the sizing counts them: deep litter only
-- when it goes onto the slab (chk_1), the open system only when its droppings do (chk_2)
-- and only for the grazing groups; cattle take set 2 when beef cattle predominate (chk_3).
select p.id,
       i.code_firm,
       i.name_firm,
       i.adress_firm,
       i.code_post,
       i.name_post,
       y.year,
       (cast(y.year as integer) - 1) || '/' || y.year as rok_gosp,
       case when p.chk_1 = 1 then 'tak' else 'nie' end as odp_1,
       case when p.chk_2 = 1 then 'tak' else 'nie' end as odp_2,
       case when p.chk_3 = 1 then 'tak' else 'nie' end as odp_3,
       case when p.chk_4 = 1 then 'tak' else 'nie' end as odp_4,
       case when p.chk_5 = 1 then 'tak' else 'nie' end as odp_5,
       case when p.chk_6 = 1 then 'tak' else 'nie' end as odp_6,
       case when p.chk_7 = 1 then 'tak' else 'nie' end as odp_7,
       case when p.chk_3 = 1 then 'mięsnego' else 'mlecznego' end as bydlo,
       p.W, coalesce(p.G2, 0) as G2, coalesce(p.G3, 0) as G3, coalesce(p.H1, 0) as H1, coalesce(p.H3, 0) as H3,
       coalesce(p.U1, 0) as U1, coalesce(p.U2, 0) as U2, coalesce(p.U3, 0) as U3,
       p.X1_1, p.X1_2, p.X1_3, p.X1_4, p.X1_5, p.X1_6, p.X1_7, p.X1_8, p.X1_9, p.X1_10, p.X1_11, p.X1_12,
       p.X1_13, p.X1_14, p.X1_15,
       g.name as group_name,
       t.name as type_name,
       o.gl_ob_col_sr,
       o.pl_ob_col_sr,
       o.bz_col_sr,
       o.so_col_sr,
       t.coef_DJP,
       round(coalesce(o.pl_ob_col_sr * t.coef_DJP, 0)
           + case when p.chk_1 = 1 then coalesce(o.gl_ob_col_sr * t.coef_DJP, 0) else 0 end
           + case when p.chk_2 = 1 and g.id in (1, 2, 3, 4, 5, 16, 17, 20, 21, 22, 28)
                  then coalesce(o.so_col_sr * t.coef_DJP, 0) else 0 end, 2) as djp_ob,
       round(coalesce(o.bz_col_sr * t.coef_DJP, 0), 2) as djp_bz,
       case when g.id in (1, 2) then case when p.chk_3 = 1 then 2 else 1 end
            else g.id_container_volume_coef end as zestaw
  from t_plita_obornika p
  join t_info i on i.id = p.id_info
  left join t_year y on y.id = p.id_year
  left join t_obrot_stada o on o.id_info = p.id_info and o.id_year = p.id_year
  left join t_type_animal t on t.id = o.id_type_animal
  left join t_group_animal g on g.id = t.id_group_animal
 where p.id = (select min(s.id) from t_plita_obornika s where s.id_info = :I and s.id_year = :D)
 order by t.id_group_animal, o.id_type_animal, o.id
