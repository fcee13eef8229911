-- Raport obrotu nawozami w gospodarstwie: every natural and mineral fertiliser of client :I
-- in farming year :D with the quantity the farm had, what was applied on its plots, sold
-- under contracts (natural only) and left, and the nitrogen of each of these quantities.
-- Grouped so that quantities of one unit add up: solid natural (t), liquid natural (m³),
-- mineral (kg).
select g.grupa,
       g.grupa_nazwa,
       g.jedn,
       g.name,
       g.pochodzenie,
       g.zaw_n,
       g.jedn_n,
       g.ilosc,
       g.zastosowano,
       g.sprzedano,
       g.pozostalo,
       g.proc,
       round(g.ilosc * g.n_na_jedn, 2) as n_ilosc,
       round(g.zastosowano * g.n_na_jedn, 2) as n_zastosowano,
       round(g.sprzedano * g.n_na_jedn, 2) as n_sprzedano,
       round(g.pozostalo * g.n_na_jedn, 2) as n_pozostalo,
       i.code_firm,
       i.name_firm,
       i.adress_firm,
       i.code_post,
       i.name_post,
       y.year,
       (cast(y.year as integer) - 1) || '/' || y.year as rok_gosp
  from (
        select n.id_info, n.id_year,
               case when n.id_natural_fert in (13, 14, 18) or n.id_group_ob_przed in (4, 5) then 2 else 1 end as grupa,
               case when n.id_natural_fert in (13, 14, 18) or n.id_group_ob_przed in (4, 5)
                    then 'Nawozy naturalne płynne [m³]' else 'Nawozy naturalne stałe [t]' end as grupa_nazwa,
               case when n.id_natural_fert in (13, 14, 18) or n.id_group_ob_przed in (4, 5) then 'm³' else 't' end as jedn,
               n.name,
               case when n.chk_zakup = 1 then 'zakupiony' when n.chk_add = 1 then 'dodany' else 'z produkcji' end as pochodzenie,
               n.col_Azot_tn as zaw_n,
               case when n.id_natural_fert in (13, 14, 18) or n.id_group_ob_przed in (4, 5) then 'kg N/m³' else 'kg N/t' end as jedn_n,
               n.col_natural as ilosc,
               coalesce(n.col_inv, 0) as zastosowano,
               coalesce(n.col_p, 0) as sprzedano,
               n.saldo as pozostalo,
               n.Proc_saldo as proc,
               n.col_Azot_tn as n_na_jedn,
               n.id as klucz
          from t_list_natural n
        union all
        select m.id_info, m.id_year, 3, 'Nawozy mineralne [kg]', 'kg', m.Name,
               'zakupiony', m.N, '% N', m.col, coalesce(m.col_inv, 0), null, m.saldo, m.Proc_saldo, m.N / 100.0, m.id
          from t_list_mineral_nitr_fert m
       ) g
  join t_info i on i.id = g.id_info
  left join t_year y on y.id = g.id_year
 where g.id_info = :I
   and g.id_year = :D
 order by g.grupa, g.name, g.klucz
