-- Natural fertilisers: kinds (t_natural_fert), after-effect groups (t_group_ob_przed)
-- and nitrogen fertiliser equivalents by spreading term (t_nitr_fert_by_time).
--
-- The natural-fertiliser catalogue itself (t_list_natural_sprav, 69 rows) is written by
-- the program's own database update to version 1.6; its rows refer to the kinds, groups
-- and equivalent rows below: kinds 0 and 11 to 16, groups 0 to 5, equivalent rows
-- 2, 3, 5, 6, 7, 8 and 9 (row 4 is named by a group only).


-- ---------------------------------------------------------------------------------------
-- Kinds of natural fertiliser (id_natural_fert of the farm list and of the catalogue).
-- The codes are the system's own: 11 to 16 are what the herd produces, 17 and 18 the
-- fractions of separated slurry, 19 a farm's mixed fertiliser, 0 the two field operations
-- ("Wymieszanie nawozu z glebą", "Przyoranie słomy") that the plan treats like fertilisers.
-- The names follow the terms of the fertiliser act (Ustawa z 10 lipca 2007 r. o nawozach i
-- nawożeniu, art. 2: obornik, gnojówka, gnojowica, pomiot ptasi, odchody).
-- source: Ustawa o nawozach i nawożeniu (Dz.U. 2007 nr 147 poz. 1033), art. 2; kind: regulation
INSERT INTO t_natural_fert (id, name) VALUES (0, 'Zabieg agrotechniczny (bez nawozu)');
INSERT INTO t_natural_fert (id, name) VALUES (11, 'Obornik z obory głębokiej i z systemu otwartego');
INSERT INTO t_natural_fert (id, name) VALUES (12, 'Obornik z obory płytkiej');
INSERT INTO t_natural_fert (id, name) VALUES (13, 'Gnojówka');
INSERT INTO t_natural_fert (id, name) VALUES (14, 'Gnojowica');
INSERT INTO t_natural_fert (id, name) VALUES (15, 'Pomiot ptasi');
INSERT INTO t_natural_fert (id, name) VALUES (16, 'Odchody zwierząt (bez ściółki)');
INSERT INTO t_natural_fert (id, name) VALUES (17, 'Frakcja stała po separacji gnojowicy');
INSERT INTO t_natural_fert (id, name) VALUES (18, 'Frakcja ciekła po separacji gnojowicy');
INSERT INTO t_natural_fert (id, name) VALUES (19, 'Nawóz naturalny mieszany');


-- ---------------------------------------------------------------------------------------
-- After-effect groups ("Stan i rok stosowania"). The plan applies a group's coefficients
-- to last year's dose: kg of nutrient per ha = dose (t/ha) x coefficient x 10, so each
-- coefficient is a tenth of the kg of N, P2O5, K2O or MgO that one tonne (or m3) releases
-- in the year after spreading. Groups 4 and 5 are the liquid fertilisers, 3 the manure of
-- deep litter and of the open system, 2 shallow-litter manure, 1 droppings.
--
-- coefficient = typical content per t or m3 x share released in the second year / 10.
-- Typical contents: P2O5, K2O and MgO of the cattle and poultry rows of this system's
-- natural-fertiliser catalogue (rows 11001, 12001, 13001, 14001, 150019); N of manure and
-- liquid manure 4.0 and 3.8 kg/t (top agrar Polska worked example of a nitrogen plan,
-- "Jak sporządzić plan nawożenia"), of slurry 4.5 kg/m3 (Wiadomości Rolnicze Polska,
-- April 2022, after IUNG), of poultry droppings 13 kg/t (farmer.pl, "Nawóz z kurnika").
-- Second-year shares: N 0.15 for solid fertilisers, the same 15 % that the plan's own
-- nitrogen supply counts for last year's manure; P2O5, K2O and MgO 0.30 for manure and
-- droppings (the usual 50/30/20 % split of manure action over three years); slurry N 0.10
-- and P2O5, K2O, MgO 0.20 (top agrar Polska, "Gnojowica bogata w składniki": 20-25 % of
-- slurry N in the first year after application); liquid manure, whose nitrogen and potash
-- are almost wholly soluble, N 0.05 and P2O5, K2O, MgO 0.10.
-- source: advisory contents as above; second-year shares reasoned as stated, no table of
-- the programme or of IUNG for P2O5, K2O and MgO after-effect was found; kind: estimate
INSERT INTO t_group_ob_przed (id, name, N_coef, P2O5_coef, K2O_coef, MgO) VALUES (0, 'Bez działania następczego (zabieg agrotechniczny)', 0, 0, 0, 0);
-- droppings: 13 x 0.15 / 10; 15 x 0.30 / 10; 12 x 0.30 / 10; 9 x 0.30 / 10
INSERT INTO t_group_ob_przed (id, name, N_coef, P2O5_coef, K2O_coef, MgO) VALUES (1, 'Pomiot ptasi i odchody (stałe, bez ściółki)', 0.195, 0.45, 0.36, 0.27);
-- shallow-litter manure: 4.0 x 0.15 / 10; 2.8 x 0.30 / 10; 6.5 x 0.30 / 10; 1.5 x 0.30 / 10
INSERT INTO t_group_ob_przed (id, name, N_coef, P2O5_coef, K2O_coef, MgO) VALUES (2, 'Obornik z obory płytkiej', 0.06, 0.084, 0.195, 0.045);
-- deep-litter and open-system manure: the same contents and shares as shallow-litter manure
INSERT INTO t_group_ob_przed (id, name, N_coef, P2O5_coef, K2O_coef, MgO) VALUES (3, 'Obornik z obory głębokiej i z systemu otwartego', 0.06, 0.084, 0.195, 0.045);
-- slurry: 4.5 x 0.10 / 10; 2.0 x 0.20 / 10; 3.7 x 0.20 / 10; 0.8 x 0.20 / 10
INSERT INTO t_group_ob_przed (id, name, N_coef, P2O5_coef, K2O_coef, MgO) VALUES (4, 'Gnojowica', 0.045, 0.04, 0.074, 0.016);
-- liquid manure: 3.8 x 0.05 / 10; 0.3 x 0.10 / 10; 8.0 x 0.10 / 10; 0.4 x 0.10 / 10
INSERT INTO t_group_ob_przed (id, name, N_coef, P2O5_coef, K2O_coef, MgO) VALUES (5, 'Gnojówka', 0.019, 0.003, 0.08, 0.004);


-- ---------------------------------------------------------------------------------------
-- Nitrogen fertiliser equivalents ("Równoważniki nawozowe azotu"): the share of a natural
-- fertiliser's nitrogen that counts as acting like mineral-fertiliser nitrogen when it is
-- spread in autumn (term_autumn_*) or in spring (term_spring_*). One row per source of
-- nitrogen; the animal groups point at their row through id_term_s and the catalogue
-- entries through id_term. Columns per kind: Ob manure, G_P_Od slurry / poultry droppings /
-- other droppings, Gn liquid manure, Fr_s and Fr_c solid and liquid fraction of separated
-- slurry, I other (a farm's mixed fertiliser entered by hand).
--
-- source: nitrates action programme, Dz.U. 2018 poz. 1339 (the same table in Dz.U. 2020
--   poz. 243), its nitrogen equivalents of natural fertilisers by species, kind of
--   fertiliser and term, as transcribed per animal group in the public nawozowy.pl
--   repository (github.com/DeVeLo/nawozowy.pl, zwierzeta.csv, commit 45844f5); kind:
--   regulation (as transcribed, not yet checked against the gazette page). The programme's
--   figures, autumn / spring:
--     cattle: manure 0.35 / 0.40, liquid manure 0.55 / 0.75, slurry 0.50 / 0.60, separated
--       liquid fraction 0.70 / 0.80, solid fraction 0.20 / 0.25;
--     pigs: manure 0.40 / 0.45, liquid manure 0.65 / 0.80, slurry 0.60 / 0.70, liquid
--       fraction 0.75 / 0.85, solid fraction 0.25 / 0.30;
--     horses, sheep, goats, deer, ostriches, mules, donkeys, buffalo, other animals: manure
--       0.30 / 0.35; horses, rabbits, nutrias: liquid manure 0.45 / 0.55;
--     rabbits, nutrias, chinchillas: slurry or droppings 0.45 / 0.55; polecats, foxes,
--       raccoon dogs, minks: slurry or droppings 0.65 / 0.75;
--     poultry: manure of laying birds 0.40 / 0.45, of slaughter birds 0.45 / 0.50; droppings
--       not dried 0.65 / 0.75, dried 0.45 / 0.50.
-- Estimates (the programme has no figure for the cell):
--   * a kind of fertiliser that the row's animals do not yield (poultry liquid manure,
--     fractions of separated slurry outside cattle and pigs, manure of fur animals) takes
--     the cattle figures; no generated row reads these cells;
--   * column I (a mixed fertiliser) takes the row's manure figures;
--   * poultry droppings are counted as not dried (0.65 / 0.75, also the figure the
--     program's update to 1.6 writes into row 6): the herd record does not tell dried
--     from undried droppings;
--   * pigeons have no figure: they share row 6 with ostriches;
--   * row 1 and rows 11 to 19 (a fertiliser whose animal origin is not known) take the
--     cattle figures, row 15 (poultry droppings) the poultry figure.
-- Rows the catalogue of the program names (its id_term) serve several species; where the
-- programme differs between them, the catalogue entry takes the row's figure: slaughter-
-- poultry manure bought from the catalogue (row 5) counts as laying-poultry manure, polecat
-- droppings (row 7) as rabbit droppings, rabbit, nutria and chinchilla slurry (row 8) as
-- fox slurry. Generated rows take the group's own row and carry the programme's figure.
INSERT INTO t_nitr_fert_by_time (id, name_ist_nitr, id_natural_fert,
    term_autumn_Ob, term_autumn_G_P_Od, term_autumn_Gn, term_autumn_Fr_s, term_autumn_Fr_c, term_autumn_I,
    term_spring_Ob, term_spring_G_P_Od, term_spring_Gn, term_spring_Fr_s, term_spring_Fr_c, term_spring_I)
VALUES
    --                                                            autumn: Ob, G_P_Od, Gn, Fr_s, Fr_c, I;  spring: the same
    (1, 'Nawozy naturalne - bez podziału na gatunki zwierząt', 0,  0.35, 0.5, 0.55, 0.2, 0.7, 0.35,  0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (2, 'Bydło', 0,                                                0.35, 0.5, 0.55, 0.2, 0.7, 0.35,  0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (3, 'Świnie', 0,                                               0.4, 0.6, 0.65, 0.25, 0.75, 0.4,  0.45, 0.7, 0.8, 0.3, 0.85, 0.45),
    -- row 4: slaughter poultry (group 29): manure of slaughter birds, undried droppings
    (4, 'Drób rzeźny (brojlery, kaczki, gęsi, indyki, perlice, przepiórki)', 0,
                                                                   0.45, 0.65, 0.55, 0.2, 0.7, 0.45, 0.5, 0.75, 0.75, 0.25, 0.8, 0.5),
    -- row 5: laying poultry (group 19): manure of laying birds, undried droppings
    (5, 'Drób nieśny (kury nioski, kurki, stada reprodukcyjne)', 0, 0.4, 0.65, 0.55, 0.2, 0.7, 0.4,  0.45, 0.75, 0.75, 0.25, 0.8, 0.45),
    -- row 6: ostriches and pigeons (groups 20, 21); the catalogue also names it for
    -- open-system laying-hen manure; droppings as written by the update to 1.6
    (6, 'Ptaki pozostałe (strusie, gołębie) i drób w systemie otwartym', 0, 0.3, 0.65, 0.55, 0.2, 0.7, 0.3, 0.35, 0.75, 0.75, 0.25, 0.8, 0.35),
    -- row 7: horses, sheep, goats, deer, mules, donkeys, buffalo, llamas, alpacas, rabbits,
    -- nutrias, chinchillas: manure, liquid manure and droppings of these animals
    (7, 'Pozostałe zwierzęta gospodarskie (konie, owce, kozy, jeleniowate, lamy, alpaki, króliki i inne)', 0,
                                                                   0.3, 0.45, 0.45, 0.2, 0.7, 0.3,  0.35, 0.55, 0.55, 0.25, 0.8, 0.35),
    -- row 8: slurry of fur animals, rabbits and poultry (named by catalogue entries only)
    (8, 'Gnojowica zwierząt futerkowych, królików i drobiu', 0,    0.35, 0.65, 0.55, 0.2, 0.7, 0.35,  0.4, 0.75, 0.75, 0.25, 0.8, 0.4),
    -- row 9: droppings of the carnivorous fur animals (polecats, foxes, raccoon dogs, minks)
    (9, 'Odchody zwierząt futerkowych mięsożernych (tchórze, lisy, jenoty, norki)', 0,
                                                                   0.35, 0.65, 0.55, 0.2, 0.7, 0.35,  0.4, 0.75, 0.75, 0.25, 0.8, 0.4);

-- Rows per kind of fertiliser, for a fertiliser whose animal origin is not known (bought
-- or entered by hand): the programme's cattle figures, poultry droppings the poultry
-- figure (see the estimates above).
-- source: as row 2 (row 15: the poultry figure); kind: estimate (origin unknown)
INSERT INTO t_nitr_fert_by_time (id, name_ist_nitr, id_natural_fert,
    term_autumn_Ob, term_autumn_G_P_Od, term_autumn_Gn, term_autumn_Fr_s, term_autumn_Fr_c, term_autumn_I,
    term_spring_Ob, term_spring_G_P_Od, term_spring_Gn, term_spring_Fr_s, term_spring_Fr_c, term_spring_I)
VALUES
    (11, 'Obornik z obory głębokiej i z systemu otwartego (pochodzenie nieokreślone)', 11, 0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (12, 'Obornik z obory płytkiej (pochodzenie nieokreślone)', 12,                      0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (13, 'Gnojówka (pochodzenie nieokreślone)', 13,                                     0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (14, 'Gnojowica (pochodzenie nieokreślone)', 14,                                    0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (15, 'Pomiot ptasi (pochodzenie nieokreślone)', 15,                                 0.35, 0.65, 0.55, 0.2, 0.7, 0.35, 0.4, 0.75, 0.75, 0.25, 0.8, 0.4),
    (16, 'Odchody zwierząt (pochodzenie nieokreślone)', 16,                             0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (17, 'Frakcja stała po separacji gnojowicy (pochodzenie nieokreślone)', 17,         0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (18, 'Frakcja ciekła po separacji gnojowicy (pochodzenie nieokreślone)', 18,        0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4),
    (19, 'Nawóz naturalny mieszany', 19,                                                0.35, 0.5, 0.55, 0.2, 0.7, 0.35, 0.4, 0.6, 0.75, 0.25, 0.8, 0.4);
