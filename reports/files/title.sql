-- Title page of the fertilisation plan: the farm, its holder and address, its commune,
-- district and voivodeship, the farming year :D (1 July of the year before to 30 June)
-- and the herd reporting period (1 July two years before to 30 June of the year before).
select t.code_firm,
       t.name_firm,
       t.adress_firm,
       t.code_post,
       t.name_post,
       g.Name as gmina,
       p.name as powiat,
       w.name_woj as wojewodztwo,
       y.year,
       (cast(y.year as integer) - 1) || '/' || y.year as rok_gosp,
       (cast(y.year as integer) - 1) || '-07-01' as rok_od,
       y.year || '-06-30' as rok_do,
       (cast(y.year as integer) - 2) || '-07-01' as okres_od,
       (cast(y.year as integer) - 1) || '-06-30' as okres_do
  from t_info t
  left join t_year y on y.id = :D
  left join t_Woj w on w.code_woj = t.id_woj
  left join t_Pow p on p.code_woj = t.id_woj and p.code_pow = t.id_pow
  left join t_Gmina g on g.id = t.id_place
 where t.id = :I
