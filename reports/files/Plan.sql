-- Plan nawożenia: the plots of client :I in farming year :D, one row per plot, with the
-- crop, yield and soil data, the nitrogen figures of the plan (Field_1 to Field_8) and the
-- P2O5, K2O, MgO and CaO needs, per hectare and on the fertilised area of the plot.
select t.id as id_plot,
       t.rol_dz,
       t.nom_dz,
       t.pow_h_real,
       t.pow_h,
       coalesce(c.uprawa, t.uprawa_file) as uprawa,
       t.plon_t,
       tp.name as rodz_rosliny,
       s.name as kat_gleby,
       ph.name as kwas_ph,
       zp.name as zaw_p2o5,
       zk.name as zaw_k2o,
       zm.name as zaw_mg,
       q.name as rod_przed,
       n.name as ob_przed,
       t.col_tn_przed,
       t.Field_1, t.Field_2, t.Field_3, t.Field_4, t.Field_5, t.Field_6, t.Field_7, t.Field_8,
       t.P2O5_t, t.K2O_t, t.MgO_t, t.CaO_t,
       round(t.P2O5_t * t.pow_h, 2) as P2O5_dz,
       round(t.K2O_t * t.pow_h, 2) as K2O_dz,
       round(t.MgO_t * t.pow_h, 2) as MgO_dz,
       round(t.CaO_t * t.pow_h, 2) as CaO_dz,
       i.code_firm,
       i.name_firm,
       i.adress_firm,
       i.code_post,
       i.name_post,
       y.year,
       (cast(y.year as integer) - 1) || '/' || y.year as rok_gosp
  from t_plan_nawozovy t
  join t_info i on i.id = t.id_info
  left join t_year y on y.id = t.id_year
  left join t_culture c on c.id = t.id_uprawa
  left join t_type_plant tp on tp.id = t.id_type_plant
  left join t_soil_category s on s.id = t.id_kat_gleby
  left join t_type_acidity ph on ph.id = t.id_z_pH
  left join t_content_comp zp on zp.id = t.id_z_P2O5
  left join t_content_comp zk on zk.id = t.id_z_K2O
  left join t_content_comp zm on zm.id = t.id_z_Mg
  left join t_quantity_n_after_legumes q on q.id = t.id_rod_przed
  left join t_list_natural n on n.id = t.id_ob_przed and n.id_info = t.id_info and n.id_year = t.id_year
 where t.id_info = :I
   and t.id_year = :D
 order by t.rol_dz, t.id
