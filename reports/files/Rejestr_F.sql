-- Rejestr nawożenia fosforem: the nutrient registers' query (Rejestr_skladnika.sqlpart) for P2O5.
with skladnik(kod, miejsca, dzielnik) as (select 'P2O5', 2, 1)
.include Rejestr_skladnika
