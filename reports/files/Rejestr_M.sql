-- Rejestr nawożenia magnezem: the nutrient registers' query (Rejestr_skladnika.sqlpart) for MgO.
with skladnik(kod, miejsca, dzielnik) as (select 'MgO', 2, 1)
.include Rejestr_skladnika
