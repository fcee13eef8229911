-- Soil categories (t_soil_category), soil content classes (t_content_comp) and acidity
-- classes with their lime needs (t_type_acidity).


-- ---------------------------------------------------------------------------------------
-- Soil categories. The plan groups the ids by agronomic category: very light 1, 5, 9;
-- light 2, 6, 10, 13; medium 3, 7, 11, 14; heavy 4, 8, 12, 15; organic soil 55. Within a
-- category the rows differ by land use:
--   1-4    arable land (grunty orne),
--   5-8    permanent grassland on mineral soil (trwałe użytki zielone),
--   9-12   permanent and perennial plantations (sady, plantacje jagodowe, chmielniki),
--   13-15  arable land on humus-rich mineral soils (czarne ziemie, mady), which are not
--          found among the very light soils.
-- Columns:
--   res        spring mineral nitrogen in 0-60 cm, kg N/ha (multiplied by the plant kind's
--              factor, 0.9 winter and perennial, 0.6 spring);
--   coef_n     share by which the crop's maximum nitrogen dose is cut;
--   coef_P2O5, coef_K2O, coef_MgO, coef_CaO  multipliers of the nutrient needs (the soil
--              effect already lies in the content classes and the lime table, so 1.0);
--   coef_calc  share of mineral-fertiliser nitrogen counted as acting: 1.0, because the
--              nitrogen equivalents of natural fertilisers are defined against mineral
--              fertiliser nitrogen, which therefore counts in full.
--
-- Arable land: reserves 49 / 59 / 62 / 66 kg N/ha for very light / light / medium / heavy
-- soil.
-- source: the nitrates action programme's default spring Nmin by soil category,
-- Dz.U. 2018 poz. 1339 (the same figures in Dz.U. 2020 poz. 243), as transcribed in the
-- public nawozowy.pl repository (github.com/DeVeLo/nawozowy.pl, its soil-category table)
-- and as quoted by nawozy.eu ("Zawartość azotu mineralnego w glebie wiosną") and top agrar
-- Polska ("Pobieranie prób gleby na zawartość azotu"); kind: regulation
-- Cuts of the maximum dose: 20 % on very light and 10 % on light soils.
-- source: Dz.U. 2018 poz. 1339, annex 9 table 14, as summarised by e-pole.pl ("Program
-- azotanowy - obowiązki dla rolników cz. 2"); kind: regulation
-- Multipliers 1.0 and coef_calc 1.0: reasoned as above; kind: estimate
INSERT INTO t_soil_category (id, name, res, coef_n, coef_P2O5, coef_K2O, coef_MgO, coef_CaO, coef_calc) VALUES
    (1, 'bardzo lekka - grunty orne', 49, 0.2, 1.0, 1.0, 1.0, 1.0, 1.0),
    (2, 'lekka - grunty orne', 59, 0.1, 1.0, 1.0, 1.0, 1.0, 1.0),
    (3, 'średnia - grunty orne', 62, 0, 1.0, 1.0, 1.0, 1.0, 1.0),
    (4, 'ciężka - grunty orne', 66, 0, 1.0, 1.0, 1.0, 1.0, 1.0);

-- Grassland, plantations and humus-rich arable soils: no spring-reserve figure of their
-- own was found (the 2023 programme ties grassland uptake to soil category and organic
-- matter, its table was not read); they take the arable reserve and cut of their
-- category. coef_CaO of 5-8 is 1.0, the figure the program's update to 1.6.4 writes.
-- source: arable figures as above, carried over; kind: estimate
INSERT INTO t_soil_category (id, name, res, coef_n, coef_P2O5, coef_K2O, coef_MgO, coef_CaO, coef_calc) VALUES
    (5, 'bardzo lekka - trwałe użytki zielone', 49, 0.2, 1.0, 1.0, 1.0, 1.0, 1.0),
    (6, 'lekka - trwałe użytki zielone', 59, 0.1, 1.0, 1.0, 1.0, 1.0, 1.0),
    (7, 'średnia - trwałe użytki zielone', 62, 0, 1.0, 1.0, 1.0, 1.0, 1.0),
    (8, 'ciężka - trwałe użytki zielone', 66, 0, 1.0, 1.0, 1.0, 1.0, 1.0),
    (9, 'bardzo lekka - uprawy trwałe i wieloletnie', 49, 0.2, 1.0, 1.0, 1.0, 1.0, 1.0),
    (10, 'lekka - uprawy trwałe i wieloletnie', 59, 0.1, 1.0, 1.0, 1.0, 1.0, 1.0),
    (11, 'średnia - uprawy trwałe i wieloletnie', 62, 0, 1.0, 1.0, 1.0, 1.0, 1.0),
    (12, 'ciężka - uprawy trwałe i wieloletnie', 66, 0, 1.0, 1.0, 1.0, 1.0, 1.0),
    (13, 'lekka - grunty orne, gleby próchniczne (czarne ziemie, mady)', 59, 0.1, 1.0, 1.0, 1.0, 1.0, 1.0),
    (14, 'średnia - grunty orne, gleby próchniczne (czarne ziemie, mady)', 62, 0, 1.0, 1.0, 1.0, 1.0, 1.0),
    (15, 'ciężka - grunty orne, gleby próchniczne (czarne ziemie, mady)', 66, 0, 1.0, 1.0, 1.0, 1.0, 1.0);

-- Organic soil (peat and muck): spring reserve 66 kg N/ha. No cut of the maximum dose was
-- found (none: 0). The lime need of this category is 0 in the plan's computation whatever
-- its multiplier.
-- source: reserve: the programme's default spring Nmin of organic soil, Dz.U. 2018
-- poz. 1339, as transcribed in the public nawozowy.pl repository (as above); kind:
-- regulation (as transcribed); cut and multipliers: kind: estimate
INSERT INTO t_soil_category (id, name, res, coef_n, coef_P2O5, coef_K2O, coef_MgO, coef_CaO, coef_calc) VALUES
    (55, 'organiczna (gleby torfowe i murszowe)', 66, 0, 1.0, 1.0, 1.0, 1.0, 1.0);


-- ---------------------------------------------------------------------------------------
-- Content classes of P2O5, K2O and Mg in the soil (one list for all three nutrients; the
-- class limits in mg per 100 g are those the chemical-agricultural stations report with a
-- soil test). The need of a nutrient is the crop group's uptake for the yield times the
-- class multiplier: +50 / +25 / 0 / -25 / -50 % from very low to very high.
-- P2O5: source: P. Ochal (IUNG-PIB), "Jak wyliczyć dawkę nawozów fosforowych?", nawozy.eu
--   2021; kind: advisory
-- K2O and MgO (per soil group very light, light, medium, heavy, organic): the phosphorus
--   scheme carried over, no scheme of their own was found; kind: estimate
-- res is read by no computation; it repeats the multiplier.
INSERT INTO t_content_comp (id, name, res, P2O5_coef, K2O_coef, MgO_g_b_l, MgO_g_l, MgO_g_s, MgO_g_c, MgO_g_o) VALUES
    (1, 'bardzo niska', 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5),
    (2, 'niska', 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25, 1.25),
    (3, 'średnia', 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0),
    (4, 'wysoka', 0.75, 0.75, 0.75, 0.75, 0.75, 0.75, 0.75, 0.75),
    (5, 'bardzo wysoka', 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5);


-- ---------------------------------------------------------------------------------------
-- Acidity classes: bands of soil pH measured in 1 M KCl, as a soil test reports it. The
-- bands are cut where the liming table of the chemical-agricultural stations changes its
-- need class for some soil category, so every band has one lime need per category:
-- g_b_l, g_l, g_s, g_c = t CaO per ha on very light, light, medium and heavy soil.
-- Need classes (konieczne / potrzebne / wskazane / ograniczone / zbędne) and doses:
--   very light: to 4.0 konieczne 3.0; 4.1-4.5 potrzebne 2.0; 4.6-5.0 wskazane 1.0;
--     5.1-5.5 ograniczone (no dose printed: 0); from 5.6 zbędne;
--   light: to 4.5 konieczne 3.5; 4.6-5.0 potrzebne 2.5; 5.1-5.5 wskazane 1.5;
--     5.6-6.0 ograniczone (no dose printed: 0); from 6.1 zbędne;
--   medium: to 5.0 konieczne 4.5; 5.1-5.5 potrzebne 3.0; 5.6-6.0 wskazane 1.7;
--     6.1-6.5 ograniczone 1.0; from 6.6 zbędne;
--   heavy: to 5.5 konieczne 6.0; 5.6-6.0 potrzebne 3.0; 6.1-6.5 wskazane 2.0;
--     6.6-7.0 ograniczone 1.0; from 7.1 zbędne.
-- (IUNG advises not to spread a whole "konieczne" dose at once.) Class names after the
-- usual pH reaction classes (bardzo kwaśny to 4.5, kwaśny 4.6-5.5, lekko kwaśny 5.6-6.5,
-- obojętny 6.6-7.2, zasadowy above 7.2).
-- source: liming tables after the chemical-agricultural stations (Krajowa Stacja
-- Chemiczno-Rolnicza), as printed by carlos.net.pl ("Zasady ustalania dawki wapnia") and
-- probyglebowe.pl (pH limits); pH classes after wapno-nawozowe.com.pl ("Odczyn pH gleby");
-- kind: advisory
-- g_org (organic soil) is read by no computation: 0, no dose for organic soils was found.
-- res is read by no computation; it holds the upper pH limit of the band (14 for the last).
-- The plot import gives new plots class 4 (pH 5.1-5.5), the middle band.
INSERT INTO t_type_acidity (id, name, res, g_b_l, g_l, g_s, g_c, g_org) VALUES
    (1, 'pH do 4,0 (bardzo kwaśny)', 4.0, 3.0, 3.5, 4.5, 6.0, 0),
    (2, 'pH 4,1-4,5 (bardzo kwaśny)', 4.5, 2.0, 3.5, 4.5, 6.0, 0),
    (3, 'pH 4,6-5,0 (kwaśny)', 5.0, 1.0, 2.5, 4.5, 6.0, 0),
    (4, 'pH 5,1-5,5 (kwaśny)', 5.5, 0, 1.5, 3.0, 6.0, 0),
    (5, 'pH 5,6-6,0 (lekko kwaśny)', 6.0, 0, 0, 1.7, 3.0, 0),
    (6, 'pH 6,1-6,5 (lekko kwaśny)', 6.5, 0, 0, 1.0, 2.0, 0),
    (7, 'pH 6,6-7,0 (obojętny)', 7.0, 0, 0, 0, 1.0, 0),
    (8, 'pH powyżej 7,0 (obojętny lub zasadowy)', 14.0, 0, 0, 0, 0, 0);
