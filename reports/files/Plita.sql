-- Składowanie nawozów naturalnych: the storage row of client :I in farming year :D (its
-- answers and the fifteen sizes), joined with the herd rows it was sized from, one row per
-- animal type. The livestock units are counted as the sizing counts them: deep litter only
-- when it goes onto the slab (chk_1), the open system only when its droppings do (chk_2)
-- and only for the grazing groups; cattle take set 2 when beef cattle predominate (chk_3).
-- A herd row takes part only when it yields some manure, liquid manure or slurry volume
-- by its set (x1, x2, x3 as the sizing computes them); the others show no units. The units
-- are not rounded per row: their total is the sum the sizing rounds (X1_1, X1_3), so the
-- herd table's total and the objects' table show the same figure.
select r.*,
       case when r.udzial = 1 then r.units_ob else 0 end as djp_ob,
       case when r.udzial = 1 then r.units_bz else 0 end as djp_bz,
       case when r.type_name is null then null
            when r.udzial = 1 then cast(r.zestaw_id as text) else 'nie liczono' end as zestaw
  from (
select q.*,
       case when round(coalesce(q.coef_PO * q.fA * q.fD * q.mnoznik * q.units_ob, 0), 2) > 0
              or round(coalesce(q.coef_ZnGke * q.fB * q.fF * q.mnoznik * q.units_ob, 0), 2) > 0
              or round(coalesce(q.coef_ZnGce * q.fC * q.fE * q.fF * q.mnoznik * q.units_bz, 0), 2) > 0
            then 1 else 0 end as udzial
  from (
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
       coalesce(o.pl_ob_col_sr * t.coef_DJP, 0)
           + case when p.chk_1 = 1 then coalesce(o.gl_ob_col_sr * t.coef_DJP, 0) else 0 end
           + case when p.chk_2 = 1 and g.id in (1, 2, 3, 4, 5, 16, 17, 20, 21, 22, 28)
                  then coalesce(o.so_col_sr * t.coef_DJP, 0) else 0 end as units_ob,
       coalesce(o.bz_col_sr * t.coef_DJP, 0) as units_bz,
       cv.id as zestaw_id,
       cv.coef_PO, cv.coef_ZnGke, cv.coef_ZnGce,
       case when p.chk_3 = 1 and g.id in (1, 2) then 1 else t.coef_plita_calc end as mnoznik,
       case when p.chk_4 = 1 then cv.A else 1 end as fA,
       case when p.chk_4 = 1 then cv.B else 1 end as fB,
       case when p.chk_4 = 1 then cv.C else 1 end as fC,
       case when p.chk_5 = 1 and g.id in (3, 19, 29) then cv.D else 1 end as fD,
       case when p.chk_6 = 1 then cv.E else 1 end as fE,
       case when p.chk_7 = 1 then cv.F else 1 end as fF,
       t.id_group_animal as group_order,
       o.id_type_animal as type_order,
       o.id as herd_order
  from t_plita_obornika p
  join t_info i on i.id = p.id_info
  left join t_year y on y.id = p.id_year
  left join t_obrot_stada o on o.id_info = p.id_info and o.id_year = p.id_year
  left join t_type_animal t on t.id = o.id_type_animal
  left join t_group_animal g on g.id = t.id_group_animal
  left join t_container_volume_coef cv
         on cv.id = case when g.id in (1, 2) then case when p.chk_3 = 1 then 2 else 1 end else g.id_container_volume_coef end
 where p.id = (select min(s.id) from t_plita_obornika s where s.id_info = :I and s.id_year = :D)
       ) q
       ) r
 order by r.group_order, r.type_order, r.herd_order
