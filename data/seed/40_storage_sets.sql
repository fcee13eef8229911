-- Storage-volume coefficient sets (t_container_volume_coef) for sizing the manure slab,
-- the liquid-manure tank and the slurry tank.
--
-- The sizing multiplies the average livestock units (DJP) kept in each housing system by
--   coef_PO     m3 of manure to be stored per DJP (the slab area is this volume divided by
--               the stacking height the user gives),
--   coef_ZnGke  m3 of liquid manure per DJP of the litter-kept stock,
--   coef_ZnGce  m3 of slurry per DJP of the litter-free stock,
-- and by the correction factors that apply when the user ticks the matching question:
--   A, B, C  the animals graze (manure, liquid manure, slurry),
--   D        litter-free poultry or partly slatted pigs (only groups 3, 19, 29),
--   E        slurry is separated and only its liquid phase is stored,
--   F        the slab is roofed or the slurry tank covered (liquid manure and slurry).
-- coef_ZnGke_drob is kept for a separate poultry liquid and is read by no computation: 0.
--
-- The set of an animal group has the group's id (set 1 = dairy cattle, set 2 = beef
-- cattle; cattle switch to set 2 when beef cattle predominate). Every group that produces
-- a natural fertiliser has a set.
--
-- The programme's own sizing coefficients could not be read (Dz.U. 2023 poz. 244); the
-- volumes come from advisory figures for a storage period of 5 months for solid and
-- 6 months for liquid natural fertilisers (the periods of the programme as restated by
-- the Lubelski ODR, "Przechowywanie nawozów naturalnych", and by farmer.pl after
-- Podlaski ODR):
--   manure: 3.5 m2 of slab per DJP for a 2 m heap, i.e. 7.0 m3 per DJP (Lubelski ODR,
--     as above; the same 3.5 m2/DJP for cattle, pigs and horses in the ROL.09 exam table);
--     poultry 1.6 m2/DJP, i.e. 3.2 m3 per DJP (same exam table);
--   liquid manure: dairy cattle 3.5 m3 per DJP, half a year of the 8.4 m3 a year that a
--     cow of 1.2 DJP yields in the top agrar Polska worked example ("Jak sporządzić plan
--     nawożenia"); pigs 3.4 m3 per DJP (research paper on dunghill and tank sizing for
--     litter-kept pigs, BazTech); other groups with shallow litter 3.0 m3 per DJP, the
--     norm the storage page shows;
--   slurry: 55 dm3 per DJP a day, 10 m3 per DJP for 182 days (DST-ECO, "Zbiorniki dla
--     rolnictwa"), used for pigs; dairy cattle 11.0 m3 per DJP (the same figure with the
--     maker's 10 % reserve, which also matches the 77 dm3 a day upper figure for a 625 kg
--     cow of Xylem Water Solutions, "Fermy bydła"); beef cattle 6.0 m3 per DJP (Xylem:
--     at most 32 dm3 a day for 500 kg of beef cattle, 5.8 m3 in 182 days).
-- Groups whose litter-free output is solid droppings (12 to 19 and 29) get no slurry
-- volume: droppings are stored on a slab, which this sizing counts only for the stock on
-- litter. Groups that make no liquid manure get no liquid-manure volume.
-- Factors: A = B = C = 0.8 for grazing animals (about 150 days of grazing a year with
-- roughly half of the excreta left on pasture on those days, i.e. a fifth less to store),
-- 1.0 for housed pigs, poultry, fur animals, rabbits and pigeons; D = 0.5 (with partly
-- slatted floors or litter-free housing about half of the excreta leaves as slurry or
-- droppings instead of manure); E = 0.85 (separation takes 10-20 % of the volume off as
-- solid fraction); F = 0.9 (a roof or cover keeps out the rain, about a tenth of a tank's
-- half-year volume at 550-650 mm of yearly rainfall).
-- source: advisory figures as listed above; factors reasoned as stated; kind: advisory
-- for coef_PO, coef_ZnGke and coef_ZnGce of sets 1, 2 and 3, estimate for the factors and
-- for the volumes carried over to other groups
INSERT INTO t_container_volume_coef (id, A, B, C, D, E, F, coef_PO, coef_ZnGce, coef_ZnGke, coef_ZnGke_drob) VALUES
    -- cattle and pigs: slab, liquid-manure tank and slurry tank (kind: advisory volumes)
    (1,  0.8, 0.8, 0.8, 1.0, 0.85, 0.9, 7.0, 11.0, 3.5, 0),   -- bydło mleczne
    (2,  0.8, 0.8, 0.8, 1.0, 0.85, 0.9, 7.0,  6.0, 3.0, 0),   -- bydło mięsne
    (3,  1.0, 1.0, 1.0, 0.5, 0.85, 0.9, 7.0, 10.0, 3.4, 0),   -- świnie
    -- litter-kept mammals with liquid manure (kind: estimate, cattle volumes carried over)
    (4,  0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   3.0, 0),   -- konie ras dużych
    (5,  0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   3.0, 0),   -- konie ras małych
    (16, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 7.0,  0,   3.0, 0),   -- nutrie
    (17, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 7.0,  0,   3.0, 0),   -- króliki
    -- deep litter and open system only: manure slab (kind: estimate)
    (6,  0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- owce
    (7,  0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- jelenie sika i daniele
    (8,  0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- jelenie szlachetne
    (9,  0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- muły
    (10, 0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- osły
    (11, 0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- bawoły domowe
    (18, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- szynszyle
    (28, 0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- kozy
    (31, 0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- lamy
    (32, 0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- alpaki
    -- fur carnivores: litter-free only, droppings (no slab volume counted, see above)
    (12, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- tchórze
    (13, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- lisy
    (14, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- jenoty
    (15, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 7.0,  0,   0,   0),   -- norki
    -- birds: poultry slab figure (kind: advisory for 19 and 29, estimate for 20 and 21)
    (19, 1.0, 1.0, 1.0, 0.5, 1.0,  0.9, 3.2,  0,   0,   0),   -- drób nieśny
    (29, 1.0, 1.0, 1.0, 0.5, 1.0,  0.9, 3.2,  0,   0,   0),   -- drób rzeźny
    (20, 0.8, 0.8, 0.8, 1.0, 1.0,  0.9, 3.2,  0,   0,   0),   -- strusie
    (21, 1.0, 1.0, 1.0, 1.0, 1.0,  0.9, 3.2,  0,   0,   0);   -- gołębie
