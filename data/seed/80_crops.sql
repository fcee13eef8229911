-- Crops of the plan and their reference tables: crop groups for nutrient uptake
-- (t_group_culture_All), the crops of the programme (t_culture), the groups and rows of
-- the maximum-nitrogen table (t_group_culture, t_max_n_all) and the unit nitrogen uptake
-- list (t_cultur).


-- ---------------------------------------------------------------------------------------
-- Crop groups for nutrient uptake. The plan multiplies N, P2O5, K2O and MgO by the yield
-- in t/ha x 10, i.e. by the yield in decitonnes: the figures are kg per dt (0.1 t) of main
-- product, its by-product included. The nitrogen check counts group 1 (cereals) and group
-- 2 (grain maize) apart from the others. The table has no name column; the names are in
-- the comments.
-- 1 zboża (ziarno ze słomą): N 22-28, P2O5 10-13, K2O 22-30, MgO 3-4 kg per t of grain (wrp.pl, "Ekspert radzi: jak nawozić fosforem i potasem zboża, buraki i ziemniaki"), midpoints.
-- source: as stated; kind: advisory
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (1, 2.5, 1.15, 2.6, 0.35);
-- 2 kukurydza na ziarno: N 26 kg/t (IUNG-PIB); P 5.4 kg/t x 2.29 = 12.4 kg P2O5/t (P. Ochal, IUNG-PIB data); K2O and MgO estimated (about the cereal level, stover included).
-- source: as stated; kind: advisory for N and P2O5, estimate for K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (2, 2.6, 1.24, 2.5, 0.5);
-- 3 rośliny oleiste (nasiona ze słomą): N 50 kg/t of rape seed (IUNG-PIB); P 9.7 kg/t x 2.29 = 22.2 kg P2O5/t (P. Ochal); K2O 60 and MgO 8 kg/t estimated (rape takes up more potash than any cereal).
-- source: as stated; kind: advisory for N and P2O5, estimate for K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (3, 5, 2.22, 6, 0.8);
-- 4 bobowate grubonasienne (nasiona ze słomą): N 8 kg/t, the nitrogen a legume needs from fertilisers (IUNG-PIB); P 8.6 kg/t of soya x 2.29 = 19.7 kg P2O5/t (P. Ochal); K2O 35 and MgO 6 kg/t estimated.
-- source: as stated; kind: advisory for N and P2O5, estimate for K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (4, 0.8, 1.97, 3.5, 0.6);
-- 5 ziemniaki (bulwy z łętami): N 4.2 kg/t of late potatoes (IUNG-PIB); P2O5 1.6, K2O 7 and MgO 0.6 kg/t estimated (potatoes need about four times as much potash as phosphate).
-- source: as stated; kind: advisory for N, estimate for P2O5, K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (5, 0.42, 0.16, 0.7, 0.06);
-- 6 buraki i inne okopowe (korzenie z liśćmi): N 3.5 kg/t of sugar beet (IUNG-PIB); P2O5 1.5, K2O 5 and MgO 0.8 kg/t estimated.
-- source: as stated; kind: advisory for N, estimate for P2O5, K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (6, 0.35, 0.15, 0.5, 0.08);
-- 7 rośliny pastewne na zieloną masę: N 2.4-4.2 kg/t of green mass (maize, oats, fodder kale: IUNG-PIB), about 3; P2O5 1.3, K2O 4.5 and MgO 0.6 kg/t estimated.
-- source: as stated; kind: advisory for N, estimate for P2O5, K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (7, 0.3, 0.13, 0.45, 0.06);
-- 8 bobowate drobnonasienne i ich mieszanki z trawami (zielona masa): N 3.0 kg/t of green mass of legume-grass mixtures (IUNG-PIB); P2O5 1.2, K2O 5 and MgO 0.7 kg/t estimated.
-- source: as stated; kind: advisory for N, estimate for P2O5, K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (8, 0.3, 0.12, 0.5, 0.07);
-- 9 użytki zielone (zielona masa): N 4 kg per t of green mass (nitrates action programme, Dz.U. 2018 poz. 1339, row "Łąki - użytek zielony", as transcribed in the public nawozowy.pl repository, github.com/DeVeLo/nawozowy.pl, its crop table); P2O5 1.1, K2O 4.9, MgO 0.4 kg per t of green mass from the same crop table (the software's own figures, not the programme's).
-- source: as stated; kind: regulation as transcribed for N, advisory (unverified) for P2O5, K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (9, 0.4, 0.11, 0.49, 0.04);
-- 10 len włóknisty (słoma lniana): N 49.5 kg per t of flax straw (programme row "Len włóknisty, słoma", as transcribed, see group 9); P2O5, K2O and MgO estimated per t of flax straw.
-- source: as stated; kind: regulation as transcribed for N, estimate for P2O5, K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (10, 4.95, 0.6, 1.5, 0.3);
-- 11 tytoń (liście suche): N 50 kg per t of dry leaves (programme row "Tytoń, suche liście", as transcribed, see group 9); P2O5, K2O and MgO estimated per t of dry leaves.
-- source: as stated; kind: regulation as transcribed for N, estimate for P2O5, K2O and MgO
INSERT INTO t_group_culture_All (id, N, P2O5, K2O, MgO) VALUES (11, 5, 1.5, 6, 1);


-- ---------------------------------------------------------------------------------------
-- Groups of the maximum-nitrogen table (also t_culture.id_group_cultur).
-- source: the crop groups under which the maximum-dose and uptake tables are summarised by
-- e-pole.pl and IUNG-PIB (maize kept apart, as the plan's nitrogen check does); kind: advisory
INSERT INTO t_group_culture (id, name) VALUES (1, 'Zboża');
INSERT INTO t_group_culture (id, name) VALUES (2, 'Kukurydza');
INSERT INTO t_group_culture (id, name) VALUES (3, 'Rośliny oleiste');
INSERT INTO t_group_culture (id, name) VALUES (4, 'Rośliny bobowate');
INSERT INTO t_group_culture (id, name) VALUES (5, 'Rośliny okopowe');
INSERT INTO t_group_culture (id, name) VALUES (6, 'Rośliny pastewne');
INSERT INTO t_group_culture (id, name) VALUES (7, 'Użytki zielone');
INSERT INTO t_group_culture (id, name) VALUES (8, 'Rośliny przemysłowe');


-- ---------------------------------------------------------------------------------------
-- Crops of the programme. Columns as the plan reads them:
--   max_daw_n_m    maximum nitrogen dose, kg N/ha, cut on light and very light soil by the
--                  soil category's share;
--   pobr_skladnik  nitrogen taken up per t of main product (by-product included), kg N/t;
--   redukcja       cap of the nitrogen need, kg N/ha, 0 = none;
--   id_bob         legume mark: the maximum is lowered by 20 kg N/ha per mark.
-- Legumes for seed and for green fodder may get at most 50 kg N/ha from natural
-- fertilisers or 30 kg N/ha from mineral nitrogen (Dz.U. 2018 poz. 1339, annex 9 table 14);
-- the plan keeps one maximum, so a legume carries 50 with id_bob 1, which gives the 30 kg
-- of mineral nitrogen, and its need is capped at 30 (redukcja). Other crops have no cap:
-- the plan shows a need above the maximum as a share above 100 %.
-- CaO_coef, P2O5_coef, K2O_coef, MgO_coef: 1.0 for every crop (the crop's demand lies in
-- its group's uptake; no multipliers per crop were found); kind: estimate.
-- max_daw_m: the maximum from mineral nitrogen (30 for legumes, the maximum for others);
-- max_plon: 0; neither is read by any computation.
-- id_group_culture_all: the uptake group above; id_group_cultur: the group of the
-- maximum-nitrogen table.
-- Uptake: source: the nitrates action programme's unit nitrogen uptake, Dz.U. 2018 poz. 1339, as transcribed in the public nawozowy.pl repository (github.com/DeVeLo/nawozowy.pl, its crop table), and IUNG-PIB, "Potrzeby pokarmowe roślin", table "Jednostkowe pobranie azotu", which reproduces the same figures; kind: regulation
-- Maxima: source: Dz.U. 2018 poz. 1339, annex 9 table 14, as summarised by e-pole.pl; kind: regulation
-- Rows whose comment says otherwise are estimates, with the reasoning.
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (1, 'gryka', 100, 41.7, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 100, 0, 1);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (2, 'jęczmień jary browarny', 80, 21, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 80, 0, 1);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (3, 'jęczmień jary pastewny', 140, 24, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 140, 0, 1);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (4, 'jęczmień ozimy', 140, 24, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 140, 0, 1);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (5, 'kukurydza na ziarno', 240, 26, 0, 0, 1.0, 1.0, 1.0, 1.0, 2, 240, 0, 2);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (6, 'mieszanki zbożowe na ziarno', 140, 27, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 140, 0, 1);
-- 7: own maximum of the table, not a legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (7, 'mieszanki zbożowo-strączkowe na ziarno', 100, 15, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 100, 0, 1);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (8, 'owies', 120, 22.2, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 120, 0, 1);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (9, 'pszenica jara', 160, 27, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 160, 0, 1);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (10, 'pszenica ozima', 200, 27, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 200, 0, 1);
-- 11: one maximum for winter and spring triticale
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (11, 'pszenżyto', 180, 27, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 180, 0, 1);
-- 12: uptake published for rye without type
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (12, 'żyto populacyjne', 120, 24, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 120, 0, 1);
-- 13: uptake published for rye without type
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (13, 'żyto mieszańcowe', 150, 24, 0, 0, 1.0, 1.0, 1.0, 1.0, 1, 150, 0, 1);
-- 14: legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (14, 'bobik', 50, 8, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
-- 15: legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (15, 'groch', 50, 8, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
-- 16: legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (16, 'lędźwian', 50, 8, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
-- 17: legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (17, 'łubin', 50, 0, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
-- 18: legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (18, 'seradela', 50, 8, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
-- 19: legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (19, 'soczewica', 50, 8, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
-- 20: legume; taken to fall under the row of legumes for seed
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (20, 'soja', 50, 15, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
-- 21: legume
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (21, 'wyka', 50, 8, 30, 1, 1.0, 1.0, 1.0, 1.0, 4, 30, 0, 4);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (22, 'gorczyca', 120, 60.5, 0, 0, 1.0, 1.0, 1.0, 1.0, 3, 120, 0, 3);
-- 23: one maximum for winter and spring rape
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (23, 'rzepak', 240, 50, 0, 0, 1.0, 1.0, 1.0, 1.0, 3, 240, 0, 3);
-- 24: maximum not in the part of the table read: taken as spring wheat (160), a spring crop of similar yield level; kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (24, 'rzepik', 160, 50, 0, 0, 1.0, 1.0, 1.0, 1.0, 3, 160, 0, 3);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (25, 'słonecznik', 130, 55, 0, 0, 1.0, 1.0, 1.0, 1.0, 3, 130, 0, 3);
-- 26: uptake: programme row "Len oleisty, nasiona" as transcribed (the IUNG-PIB page does not list it)
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (26, 'len oleisty', 80, 40.3, 0, 0, 1.0, 1.0, 1.0, 1.0, 3, 80, 0, 8);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (27, 'burak cukrowy', 180, 3.5, 0, 0, 1.0, 1.0, 1.0, 1.0, 6, 180, 0, 5);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (28, 'burak pastewny', 200, 2.5, 0, 0, 1.0, 1.0, 1.0, 1.0, 6, 200, 0, 5);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (29, 'ziemniak późny', 180, 4.2, 0, 0, 1.0, 1.0, 1.0, 1.0, 5, 180, 0, 5);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (30, 'ziemniak wczesny', 90, 3.3, 0, 0, 1.0, 1.0, 1.0, 1.0, 5, 90, 0, 5);
-- 31: maximum not found: below fodder beet (200) and late potato (180), for crops of lower yield; kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (31, 'okopowe inne (marchew pastewna, brukiew)', 150, 2.5, 0, 0, 1.0, 1.0, 1.0, 1.0, 6, 150, 0, 5);
-- 32: legume; maximum of the row of legumes for seed and green fodder carried over; kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (32, 'lucerna (zielona masa)', 50, 0, 30, 1, 1.0, 1.0, 1.0, 1.0, 8, 30, 0, 6);
-- 33: legume; maximum of the row of legumes for seed and green fodder carried over; kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (33, 'koniczyna (zielona masa)', 50, 0, 30, 1, 1.0, 1.0, 1.0, 1.0, 8, 30, 0, 6);
-- 34: maximum not found: as fodder beet (200), a leafy crop of high yield; kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (34, 'kapusta pastewna (zielona masa)', 200, 4.2, 0, 0, 1.0, 1.0, 1.0, 1.0, 7, 200, 0, 6);
-- 35: the 2023 programme changed the maximum method for maize grown for green mass; not read
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (35, 'kukurydza na kiszonkę (zielona masa)', 240, 2.4, 0, 0, 1.0, 1.0, 1.0, 1.0, 7, 240, 0, 2);
-- 36: maximum not found: as the same mixture for grain (100); kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (36, 'mieszanki zbożowo-strączkowe (zielona masa)', 100, 1.5, 0, 0, 1.0, 1.0, 1.0, 1.0, 7, 100, 0, 6);
-- 37: maximum not found: between the legume rows (30 / 50) and two-cut grassland (120), for mixtures that draw N from their legumes; kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (37, 'mieszanki motylkowe z trawami (zielona masa)', 80, 3, 0, 0, 1.0, 1.0, 1.0, 1.0, 8, 80, 0, 6);
-- 38: maximum not found: as oats for grain (120); kind: estimate for the maximum
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (38, 'owies (zielona masa)', 120, 4, 0, 0, 1.0, 1.0, 1.0, 1.0, 7, 120, 0, 6);
-- 39-41: uptake: programme row "Łąki - użytek zielony", 4 kg N per t of green mass, as transcribed; the yield is entered as green mass (the maxima 60, 120 and 180 are met at 15, 30 and 45 t)
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (39, 'łąka 1 pokos (zielona masa)', 60, 4, 0, 0, 1.0, 1.0, 1.0, 1.0, 9, 60, 0, 7);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (40, 'łąka 2 pokosy (zielona masa)', 120, 4, 0, 0, 1.0, 1.0, 1.0, 1.0, 9, 120, 0, 7);
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (41, 'łąka 3 pokosy (zielona masa)', 180, 4, 0, 0, 1.0, 1.0, 1.0, 1.0, 9, 180, 0, 7);
-- 42: uptake: programme row "Len włóknisty, słoma" as transcribed (per t of straw; not cross-checked against another source); the 2023 programme changed the maximum method for fibre flax, not read
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (42, 'len włóknisty', 80, 49.5, 0, 0, 1.0, 1.0, 1.0, 1.0, 10, 80, 0, 8);
-- 43: uptake: programme row "Tytoń, suche liście" as transcribed
INSERT INTO t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef, MgO_coef, id_group_culture_all, max_daw_m, max_plon, id_group_cultur) VALUES (43, 'tytoń', 160, 50, 0, 0, 1.0, 1.0, 1.0, 1.0, 11, 160, 0, 8);


-- ---------------------------------------------------------------------------------------
-- Maximum nitrogen from all sources, one row per crop (same ids as t_culture). Read by no
-- computation; kept for reference and reports:
--   max_n_mineral_natur  maximum when mineral nitrogen is used, kg N/ha (legumes 30);
--   max_n_natur          maximum when nitrogen comes from natural fertilisers only
--                        (legumes 50, other crops the same maximum);
--   unit_n               unit nitrogen uptake, kg N per t;
--   max_res              maximum on very light soil, after the 20 % cut, kg N/ha.
-- source: Dz.U. 2018 poz. 1339, annex 9 table 14, as summarised by e-pole.pl; uptake as in t_culture; kind: regulation, estimate where t_culture marks the maximum as one
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (1, 1, 'gryka', 100, 100, 41.7, 80);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (2, 1, 'jęczmień jary browarny', 80, 80, 21, 64);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (3, 1, 'jęczmień jary pastewny', 140, 140, 24, 112);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (4, 1, 'jęczmień ozimy', 140, 140, 24, 112);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (5, 2, 'kukurydza na ziarno', 240, 240, 26, 192);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (6, 1, 'mieszanki zbożowe na ziarno', 140, 140, 27, 112);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (7, 1, 'mieszanki zbożowo-strączkowe na ziarno', 100, 100, 15, 80);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (8, 1, 'owies', 120, 120, 22.2, 96);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (9, 1, 'pszenica jara', 160, 160, 27, 128);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (10, 1, 'pszenica ozima', 200, 200, 27, 160);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (11, 1, 'pszenżyto', 180, 180, 27, 144);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (12, 1, 'żyto populacyjne', 120, 120, 24, 96);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (13, 1, 'żyto mieszańcowe', 150, 150, 24, 120);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (14, 4, 'bobik', 30, 50, 8, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (15, 4, 'groch', 30, 50, 8, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (16, 4, 'lędźwian', 30, 50, 8, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (17, 4, 'łubin', 30, 50, 0, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (18, 4, 'seradela', 30, 50, 8, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (19, 4, 'soczewica', 30, 50, 8, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (20, 4, 'soja', 30, 50, 15, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (21, 4, 'wyka', 30, 50, 8, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (22, 3, 'gorczyca', 120, 120, 60.5, 96);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (23, 3, 'rzepak', 240, 240, 50, 192);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (24, 3, 'rzepik', 160, 160, 50, 128);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (25, 3, 'słonecznik', 130, 130, 55, 104);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (26, 8, 'len oleisty', 80, 80, 40.3, 64);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (27, 5, 'burak cukrowy', 180, 180, 3.5, 144);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (28, 5, 'burak pastewny', 200, 200, 2.5, 160);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (29, 5, 'ziemniak późny', 180, 180, 4.2, 144);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (30, 5, 'ziemniak wczesny', 90, 90, 3.3, 72);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (31, 5, 'okopowe inne (marchew pastewna, brukiew)', 150, 150, 2.5, 120);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (32, 6, 'lucerna (zielona masa)', 30, 50, 0, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (33, 6, 'koniczyna (zielona masa)', 30, 50, 0, 24);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (34, 6, 'kapusta pastewna (zielona masa)', 200, 200, 4.2, 160);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (35, 2, 'kukurydza na kiszonkę (zielona masa)', 240, 240, 2.4, 192);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (36, 6, 'mieszanki zbożowo-strączkowe (zielona masa)', 100, 100, 1.5, 80);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (37, 6, 'mieszanki motylkowe z trawami (zielona masa)', 80, 80, 3, 64);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (38, 6, 'owies (zielona masa)', 120, 120, 4, 96);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (39, 7, 'łąka 1 pokos (zielona masa)', 60, 60, 4, 48);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (40, 7, 'łąka 2 pokosy (zielona masa)', 120, 120, 4, 96);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (41, 7, 'łąka 3 pokosy (zielona masa)', 180, 180, 4, 144);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (42, 8, 'len włóknisty', 80, 80, 49.5, 64);
INSERT INTO t_max_n_all (id, id_group_cult, name, max_n_mineral_natur, max_n_natur, unit_n, max_res) VALUES (43, 8, 'tytoń', 160, 160, 50, 128);


-- ---------------------------------------------------------------------------------------
-- Unit nitrogen uptake, kg N per t of main product with its by-product (coef), one row
-- per crop with the same ids as t_culture; coef_j_oz repeats it (no separate figure for
-- winter and spring forms was found). Read by no computation.
-- source: as the uptake of t_culture (the programme's unit nitrogen uptake, Dz.U. 2018 poz. 1339, as transcribed; IUNG-PIB); kind: regulation
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (1, 'gryka', 41.7, 41.7);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (2, 'jęczmień jary browarny', 21, 21);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (3, 'jęczmień jary pastewny', 24, 24);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (4, 'jęczmień ozimy', 24, 24);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (5, 'kukurydza na ziarno', 26, 26);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (6, 'mieszanki zbożowe na ziarno', 27, 27);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (7, 'mieszanki zbożowo-strączkowe na ziarno', 15, 15);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (8, 'owies', 22.2, 22.2);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (9, 'pszenica jara', 27, 27);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (10, 'pszenica ozima', 27, 27);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (11, 'pszenżyto', 27, 27);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (12, 'żyto populacyjne', 24, 24);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (13, 'żyto mieszańcowe', 24, 24);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (14, 'bobik', 8, 8);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (15, 'groch', 8, 8);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (16, 'lędźwian', 8, 8);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (17, 'łubin', 0, 0);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (18, 'seradela', 8, 8);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (19, 'soczewica', 8, 8);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (20, 'soja', 15, 15);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (21, 'wyka', 8, 8);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (22, 'gorczyca', 60.5, 60.5);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (23, 'rzepak', 50, 50);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (24, 'rzepik', 50, 50);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (25, 'słonecznik', 55, 55);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (26, 'len oleisty', 40.3, 40.3);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (27, 'burak cukrowy', 3.5, 3.5);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (28, 'burak pastewny', 2.5, 2.5);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (29, 'ziemniak późny', 4.2, 4.2);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (30, 'ziemniak wczesny', 3.3, 3.3);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (31, 'okopowe inne (marchew pastewna, brukiew)', 2.5, 2.5);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (32, 'lucerna (zielona masa)', 0, 0);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (33, 'koniczyna (zielona masa)', 0, 0);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (34, 'kapusta pastewna (zielona masa)', 4.2, 4.2);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (35, 'kukurydza na kiszonkę (zielona masa)', 2.4, 2.4);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (36, 'mieszanki zbożowo-strączkowe (zielona masa)', 1.5, 1.5);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (37, 'mieszanki motylkowe z trawami (zielona masa)', 3, 3);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (38, 'owies (zielona masa)', 4, 4);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (39, 'łąka 1 pokos (zielona masa)', 4, 4);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (40, 'łąka 2 pokosy (zielona masa)', 4, 4);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (41, 'łąka 3 pokosy (zielona masa)', 4, 4);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (42, 'len włóknisty', 49.5, 49.5);
INSERT INTO t_cultur (id, Name, coef, coef_j_oz) VALUES (43, 'tytoń', 50, 50);
