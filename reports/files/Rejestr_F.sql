-- Rejestr nawożenia fosforem: the plots of client :I in farming year :D with the need of P2O5
-- (kg/ha, from the plan), what the natural and the mineral fertilisers of the register bring
-- (kg/ha: dose x content), the balance (brought minus need)
-- and the same on the fertilised area of the plot. Natural contents are kg per t or m³,
-- mineral ones kg per 100 kg; only fertilisers of the plot's own client and year count.
select p.id as id_plot,
       p.rol_dz,
       coalesce(c.uprawa, p.uprawa_file) as uprawa,
       p.plon_t,
       p.pow_h,
       s.name as kat_gleby,
       z.name as klasa,
       coalesce(p.P2O5_t, 0) as potrzeba,
       nn.ilosc as nat,
       mm.ilosc as mine,
       round(coalesce(nn.ilosc, 0) + coalesce(mm.ilosc, 0), 2) as razem,
       round(coalesce(nn.ilosc, 0) + coalesce(mm.ilosc, 0) - coalesce(p.P2O5_t, 0), 2) as bilans,
       round(coalesce(p.P2O5_t, 0) * p.pow_h, 2) as potrzeba_dz,
       round((coalesce(nn.ilosc, 0) + coalesce(mm.ilosc, 0)) * p.pow_h, 2) as razem_dz,
       round((coalesce(nn.ilosc, 0) + coalesce(mm.ilosc, 0) - coalesce(p.P2O5_t, 0)) * p.pow_h, 2) as bilans_dz,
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
  left join t_soil_category s on s.id = p.id_kat_gleby
  left join t_content_comp z on z.id = p.id_z_P2O5
  left join (select d.id_plan_nawozovy as id_plot,
                    round(sum(d.col_naw_natur_tn * n.col_P2O5), 2) as ilosc
               from t_plan_nawozovy_natural_detail d
               join t_plan_nawozovy pl on pl.id = d.id_plan_nawozovy
               join t_list_natural n on n.id = d.id_naw_natural and n.id_info = pl.id_info and n.id_year = pl.id_year
              group by d.id_plan_nawozovy) nn on nn.id_plot = p.id
  left join (select m.id_plan_nawozovy as id_plot,
                    round(sum(m.col_naw_mineral_tn_ga * f.P2O5 / 100), 2) as ilosc
               from t_plan_nawozovy_mineral_detail m
               join t_plan_nawozovy pl on pl.id = m.id_plan_nawozovy
               join t_list_mineral_nitr_fert f on f.id = m.id_naw_mineral and f.id_info = pl.id_info and f.id_year = pl.id_year
              group by m.id_plan_nawozovy) mm on mm.id_plot = p.id
 where p.id_info = :I
   and p.id_year = :D
 order by p.rol_dz, p.id
