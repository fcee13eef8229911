-- Kinds of previous crop (t_quantity_n_after_legumes): the nitrogen, kg N/ha, that the
-- previous crop leaves for the crop of the plan. The plan adds it to the soil's spring
-- reserve and to the after-effect of last year's manure (the manure spread under the
-- previous crop is entered separately and is not part of these figures).
--
-- The programme's table of nitrogen from the previous crop could not be read. The
-- figures are estimates built on two facts: legumes leave nitrogen fixed from the air in
-- their roots and stubble, the more the longer they stood (perennial small-seeded legumes
-- most, their mixtures with grasses less, grain legumes less again); crop residues with a
-- wide C:N ratio (cereal and maize straw) tie up as much nitrogen as they release in the
-- following season. For context, crop residues return 15-45 kg N/ha after cereals, 40-72
-- after silage maize, 80-180 after grain maize and 80-144 after winter rape in total
-- (farmer.pl, "Wartość nawozowa słomy"); only a part of it is released in the next season.
-- source: reasoned as above, residue figures of farmer.pl for context; kind: estimate
INSERT INTO t_quantity_n_after_legumes (id, name, quantity) VALUES
    (1, 'Zboża', 0),
    (2, 'Kukurydza na kiszonkę', 0),
    (3, 'Kukurydza na ziarno', 10),
    (4, 'Rzepak ozimy', 20),
    (5, 'Rośliny okopowe', 10),
    (6, 'Bobowate grubonasienne (strączkowe na nasiona)', 30),
    (7, 'Mieszanki bobowatych z trawami', 40),
    (8, 'Bobowate drobnonasienne (motylkowe) wieloletnie', 60),
    (9, 'Trawy wieloletnie', 20);
