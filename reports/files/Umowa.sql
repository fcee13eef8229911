-- Umowa zbycia nawozu naturalnego: the sale contracts of client :I (the seller) in farming
-- year :D, one row per contract line, with the seller's farm data and the line's
-- fertiliser from the seller's natural-fertiliser list. The print of one contract and the
-- print dialog keep the rows of a single contract by its id; the dialog names each file by
-- nom_contract. Liquid fertilisers are measured in m³: liquid manure, slurry, the separated
-- liquid fraction, and the mixed rows (kind 19) of the liquid after-effect groups 4 and 5.
select c.id,
       c.nom_contract,
       c.data_contract,
       c.ident_saller,
       c.name_client,
       c.adr_client,
       c.ident_client,
       c.way_sale,
       i.code_firm,
       i.name_firm,
       i.adress_firm,
       i.code_post,
       i.name_post,
       y.year,
       (cast(y.year as integer) - 1) || '/' || y.year as rok_gosp,
       d.id as id_line,
       d.sale_data_beg,
       d.sale_data_end,
       n.name as naw_name,
       case when n.id_natural_fert in (13, 14, 18) or n.id_group_ob_przed in (4, 5) then 'm³' else 't' end as jedn,
       d.col_naw,
       d.col_N,
       round(d.col_naw * d.col_N, 2) as azot
  from t_contract c
  join t_info i on i.id = c.id_info
  left join t_year y on y.id = c.id_year
  left join t_contract_detail d on d.id_contract = c.id
  left join t_list_natural n on n.id = d.id_naw and n.id_info = c.id_info and n.id_year = c.id_year
 where c.id_info = :I
   and c.id_year = :D
 order by c.id_year, c.id_info, c.id, d.id
