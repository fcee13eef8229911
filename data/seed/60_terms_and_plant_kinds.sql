-- Spreading terms (t_term) and kinds of plant (t_type_plant).

-- Terms of spreading. Term 1 is autumn, term 2 spring: a natural fertiliser spread in
-- term 1 counts with its autumn nitrogen equivalent (J), in any other term with its
-- spring equivalent (W); a date from July to December falls in term 1, from January to
-- June in term 2. The periods themselves (1 March to the commune's autumn date for
-- mineral nitrogen, until 30 November for natural fertilisers in the system's calendar)
-- come with the communes and the dose dialogs.
-- source: nitrates action programme, Dz.U. 2023 poz. 244 (spreading periods, spring and
-- autumn); kind: regulation
INSERT INTO t_term (id, name_term) VALUES (1, 'Jesień');
INSERT INTO t_term (id, name_term) VALUES (2, 'Wiosna');

-- Kinds of plant. res multiplies the soil category's spring mineral-nitrogen reserve
-- (t_soil_category.res). The reserves found are one figure per soil category for all
-- arable crops (Dz.U. 2020 poz. 243 as quoted by nawozy.eu and top agrar Polska), not split
-- by winter, spring and perennial crops, so every kind takes the reserve unchanged.
-- source: as above, no split by kind of plant found; kind: estimate
INSERT INTO t_type_plant (id, name, res) VALUES (1, 'ozima', 1.0);
INSERT INTO t_type_plant (id, name, res) VALUES (2, 'jara', 1.0);
INSERT INTO t_type_plant (id, name, res) VALUES (3, 'wieloletnia', 1.0);
