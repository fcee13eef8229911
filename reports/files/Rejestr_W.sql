-- Rejestr wapnowania: the nutrient registers' query (Rejestr_skladnika.sqlpart) for CaO.
with skladnik(kod, miejsca, dzielnik) as (select 'CaO', 3, 1000.0)
.include Rejestr_skladnika
