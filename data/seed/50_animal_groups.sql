-- Animal groups (t_group_animal).
--
-- The farm's natural-fertiliser list names its per-group rows "<kind text> (<group name>)"
-- and codes them "1100", "1200", "1300", "1400", "1500" or "2200" followed by the group id;
-- the natural-fertiliser catalogue that the program writes at its database update to 1.6
-- has entries under exactly these names and codes, which is how a generated row finds its
-- P2O5, K2O, MgO and CaO contents. The ids and names below are therefore fixed by that
-- catalogue, character for character (e.g. "Konie ras małych (m.in. hucuł, konik polski)").
-- Ids 22 to 27 and 30 are not used.
--
-- id_container_volume_coef: the group's storage set, which has the group's own id
--   (40_storage_sets.sql).
-- chk_pom_odch: what litter-free housing yields, 1 = solid droppings, 0 = slurry.
--   The program's update to 1.6.1 sets 1 for groups 12 to 19; those groups already carry 1
--   here. Slaughter poultry (29) keeps droppings too: the catalogue lists "Pomiot (Drób
--   rzeźny)" and no slurry for it. Cattle and pigs give slurry.
-- od_type: kind of droppings where chk_pom_odch = 1: 3 poultry droppings ("Pomiot"),
--   1 droppings of carnivorous fur animals, 2 droppings of herbivorous small animals
--   (both listed as "Odchody"); 0 where the group gives slurry or nothing litter-free.
-- id_term_s: the nitrogen-equivalent row (30_natural_fertilisers.sql) of the group,
--   the same row that the group's catalogue entries name in their id_term.
-- source: group codes and names of the natural-fertiliser catalogue of this system; kind of
--   droppings after the fertiliser act (Dz.U. 2007 nr 147 poz. 1033, art. 2: pomiot ptasi
--   is a natural fertiliser of its own); equivalent rows after the species of the
--   nitrates action programme's table of equivalents (Dz.U. 2018 poz. 1339, see
--   30_natural_fertilisers.sql); kind: regulation
INSERT INTO t_group_animal (id, name, id_container_volume_coef, chk_pom_odch, od_type, id_term_s) VALUES
    (1,  'Bydło mleczne', 1, 0, 0, 2),
    (2,  'Bydło mięsne', 2, 0, 0, 2),
    (3,  'Świnie', 3, 0, 0, 3),
    (4,  'Konie ras dużych/Konie pozostałe', 4, 0, 0, 7),
    (5,  'Konie ras małych (m.in. hucuł, konik polski)', 5, 0, 0, 7),
    (6,  'Owce', 6, 0, 0, 7),
    (7,  'Jelenie Sika i Daniele', 7, 0, 0, 7),
    (8,  'Jelenie szlachetne', 8, 0, 0, 7),
    (9,  'Muł', 9, 0, 0, 7),
    (10, 'Osioł', 10, 0, 0, 7),
    (11, 'Bawół domowy', 11, 0, 0, 7),
    -- polecats, foxes, raccoon dogs, minks: droppings row 9, the programme's figure for
    -- these carnivorous fur animals (the catalogue's polecat entries name row 7, the slurry
    -- entries of the others row 8)
    (12, 'Tchórze', 12, 1, 1, 9),
    (13, 'Lisy', 13, 1, 1, 9),
    (14, 'Jenoty', 14, 1, 1, 9),
    (15, 'Norki', 15, 1, 1, 9),
    -- nutrias, rabbits, chinchillas: herbivores, row 7 (their slurry entries name row 8)
    (16, 'Nutrie', 16, 1, 2, 7),
    (17, 'Króliki', 17, 1, 2, 7),
    (18, 'Szynszyle', 18, 1, 2, 7),
    -- laying poultry: row 5 (the catalogue's open-system manure names row 6)
    (19, 'Drób nieśny', 19, 1, 3, 5),
    (20, 'Strusie', 20, 0, 0, 6),
    (21, 'Gołębie (mięsne)', 21, 0, 0, 6),
    (28, 'Kozy', 28, 0, 0, 7),
    -- slaughter poultry: row 4, manure of slaughter birds (the catalogue's entries name row 5)
    (29, 'Drób rzeźny', 29, 1, 3, 4),
    (31, 'Lamy', 31, 0, 0, 7),
    (32, 'Alpaki', 32, 0, 0, 7);
