-- Rejestr nawożenia potasem: the nutrient registers' query (Rejestr_skladnika.sqlpart) for K2O.
with skladnik(kod, miejsca, dzielnik) as (select 'K2O', 2, 1)
.include Rejestr_skladnika
