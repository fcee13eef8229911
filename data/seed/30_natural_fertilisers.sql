-- Natural fertilisers: kinds (t_natural_fert), after-effect groups (t_group_ob_przed)
-- and nitrogen fertiliser equivalents by spreading term (t_nitr_fert_by_time).
--
-- The natural-fertiliser catalogue itself (t_list_natural_sprav, 69 rows) is written by
-- the program's own database update to version 1.6; its rows refer to the kinds, groups
-- and equivalent rows below: kinds 0 and 11 to 16, groups 0 to 5, equivalent rows
-- 2, 3, 5, 6, 7, 8 and 9.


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
-- The equivalents table of the nitrates action programme (Dz.U. 2023 poz. 244) could not
-- be read; these shares are estimates placed within the advisory ranges found:
--   manure 0.3 in the year of spreading (terazpole.pl, "Obornik liczy się inaczej", worked
--     example), 0.5 when ploughed in at once (lecture notes quoted for organic farming);
--     20-30 % of manure N acts in the first year (farmer.pl, "Ostatni dzwonek na
--     zastosowanie nawozów naturalnych");
--   slurry 30-70 % depending on soil, term and crop (Wiadomości Rolnicze Polska, January
--     2024, "Jaka dawka nawozu naturalnego pod okopowe"); pig slurry carries 55-80 % of its
--     N as ammonium (top agrar Polska, "Gnojowica bogata w składniki"), cattle slurry less;
--   poultry droppings 0.6 when ploughed in at once (lecture notes as above).
-- Autumn shares sit in the lower part of each range (nitrogen spread in autumn is exposed
-- to leaching over winter), spring shares in the upper part. Liquid manure, nearly all
-- ammonium, takes the shares of pig slurry. The separated solid fraction is counted like
-- manure, the liquid fraction like the slurry of its row. For birds the slurry and
-- droppings shares are 0.65 autumn / 0.75 spring, the figures the program's database
-- update to version 1.6 writes into row 6; row 5 (hens and slaughter poultry) uses the
-- same figures so that all bird droppings are counted alike.
-- id_natural_fert is 0 on the rows per source of nitrogen and the kind code on the rows
-- per kind (11 to 19), which stand for a fertiliser of unknown animal origin.
-- source: advisory ranges as listed above; kind: estimate
INSERT INTO t_nitr_fert_by_time (id, name_ist_nitr, id_natural_fert,
    term_autumn_Ob, term_autumn_G_P_Od, term_autumn_Gn, term_autumn_Fr_s, term_autumn_Fr_c, term_autumn_I,
    term_spring_Ob, term_spring_G_P_Od, term_spring_Gn, term_spring_Fr_s, term_spring_Fr_c, term_spring_I)
VALUES
    (1, 'Nawozy naturalne - bez podziału na gatunki zwierząt', 0,  0.3, 0.4, 0.5, 0.3, 0.4, 0.3,  0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (2, 'Bydło', 0,                                                0.3, 0.4, 0.5, 0.3, 0.4, 0.3,  0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (3, 'Świnie', 0,                                               0.3, 0.5, 0.5, 0.3, 0.5, 0.3,  0.4, 0.7, 0.7, 0.4, 0.7, 0.5),
    -- row 5: hens (laying and slaughter poultry): poultry manure on litter 0.4 / 0.6,
    -- between cattle manure and droppings (manure dilutes the droppings with litter)
    (5, 'Drób (kury, kaczki, gęsi, indyki)', 0,                    0.4, 0.65, 0.5, 0.4, 0.5, 0.4, 0.6, 0.75, 0.7, 0.6, 0.7, 0.6),
    -- row 6: other birds (ostriches, pigeons) and open-system laying hens
    (6, 'Ptaki pozostałe (strusie, gołębie) i drób w systemie otwartym', 0, 0.4, 0.65, 0.5, 0.4, 0.5, 0.4, 0.6, 0.75, 0.7, 0.6, 0.7, 0.6),
    -- row 7: horses, sheep, goats, deer, mules, donkeys, buffalo, llamas, alpacas and the
    -- litter-kept small animals (rabbits, nutrias, chinchillas, polecats): as cattle
    (7, 'Pozostałe zwierzęta gospodarskie (konie, owce, kozy, jeleniowate, lamy, alpaki, króliki i inne)', 0,
                                                                   0.3, 0.4, 0.5, 0.3, 0.4, 0.3,  0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    -- row 8: slurry of fur animals, rabbits and poultry: thin, mostly ammonium, as pig slurry
    (8, 'Gnojowica zwierząt futerkowych, królików i drobiu', 0,    0.3, 0.5, 0.5, 0.3, 0.5, 0.3,  0.4, 0.7, 0.7, 0.4, 0.7, 0.5),
    -- row 9: droppings of the carnivorous fur animals (foxes, raccoon dogs, minks), fed on
    -- protein-rich feed: their nitrogen is mostly urea, counted as pig slurry
    (9, 'Odchody zwierząt futerkowych mięsożernych (lisy, jenoty, norki)', 0, 0.3, 0.5, 0.5, 0.3, 0.5, 0.3, 0.4, 0.7, 0.7, 0.4, 0.7, 0.5);

-- Rows per kind of fertiliser, for a fertiliser whose animal origin is not known (bought
-- or entered by hand): the general shares of row 1.
-- source: as row 1; kind: estimate
INSERT INTO t_nitr_fert_by_time (id, name_ist_nitr, id_natural_fert,
    term_autumn_Ob, term_autumn_G_P_Od, term_autumn_Gn, term_autumn_Fr_s, term_autumn_Fr_c, term_autumn_I,
    term_spring_Ob, term_spring_G_P_Od, term_spring_Gn, term_spring_Fr_s, term_spring_Fr_c, term_spring_I)
VALUES
    (11, 'Obornik z obory głębokiej i z systemu otwartego (pochodzenie nieokreślone)', 11, 0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (12, 'Obornik z obory płytkiej (pochodzenie nieokreślone)', 12,                      0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (13, 'Gnojówka (pochodzenie nieokreślone)', 13,                                     0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (14, 'Gnojowica (pochodzenie nieokreślone)', 14,                                    0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (15, 'Pomiot ptasi (pochodzenie nieokreślone)', 15,                                 0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (16, 'Odchody zwierząt (pochodzenie nieokreślone)', 16,                             0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (17, 'Frakcja stała po separacji gnojowicy (pochodzenie nieokreślone)', 17,         0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (18, 'Frakcja ciekła po separacji gnojowicy (pochodzenie nieokreślone)', 18,        0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5),
    (19, 'Nawóz naturalny mieszany', 19,                                                0.3, 0.4, 0.5, 0.3, 0.4, 0.3, 0.4, 0.6, 0.7, 0.4, 0.6, 0.5);
