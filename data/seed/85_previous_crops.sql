-- Kinds of previous crop (t_quantity_n_after_legumes): the nitrogen, kg N/ha, that the
-- previous crop leaves for the crop of the plan. The plan adds it to the soil's spring
-- reserve and to the after-effect of last year's manure (the manure spread under the
-- previous crop is entered separately: 15 % of its nitrogen counts, a rule of the plan).
--
-- source: the nitrates action programme's nitrogen from the previous crop, Dz.U. 2018
--   poz. 1339 (the same figures in Dz.U. 2020 poz. 243), as transcribed in the public
--   nawozowy.pl repository (github.com/DeVeLo/nawozowy.pl, its tables of legumes as
--   previous crop and of previous-crop residues); kind: regulation (as transcribed; the
--   transcription prints no unit and does not quote the programme's text, the figures are
--   read as kg N/ha as the repository applies them):
--   legumes sown pure as the main crop: residues ploughed in 30; whole plants ploughed in:
--     yellow lupin 74, pea 77, serradella 65, other legumes 60;
--   legumes sown pure as a catch crop: residues 15; whole plants: red clover 30, white
--     clover 27, serradella 33, other legumes 30;
--   legumes in mixtures with grasses or cereals: main crop residues 20, whole plants 50;
--     catch crop residues 10, whole plants 20;
--   leaves of root crops ploughed in: 25;
--   straw of the previous crop (cereals, maize, rape, field bean, pea, lupins) left on the
--     field under a following winter crop: 21 kg N/ha added to the crop's need. The plan
--     adds a previous crop's figure to the supply, so that row carries -21: the same dose
--     to apply, shown as a smaller supply instead of a larger need.
-- Row 1, a previous crop that leaves no credit (no legume, no leaves ploughed in, straw
--   taken off the field), carries 0: the programme credits nothing for it.
INSERT INTO t_quantity_n_after_legumes (id, name, quantity) VALUES
    (1, 'Rośliny niebobowate, słoma i liście zebrane z pola', 0),
    (2, 'Słoma przedplonu przyorana, pod roślinę ozimą', -21),
    (3, 'Liście roślin korzeniowych przyorane', 25),
    (4, 'Bobowate w czystym siewie, plon główny - resztki pożniwne przyorane', 30),
    (5, 'Bobowate w czystym siewie, plon główny - całe rośliny przyorane: łubin żółty', 74),
    (6, 'Bobowate w czystym siewie, plon główny - całe rośliny przyorane: groch', 77),
    (7, 'Bobowate w czystym siewie, plon główny - całe rośliny przyorane: seradela', 65),
    (8, 'Bobowate w czystym siewie, plon główny - całe rośliny przyorane: pozostałe', 60),
    (9, 'Bobowate w czystym siewie, międzyplon - resztki pożniwne przyorane', 15),
    (10, 'Bobowate w czystym siewie, międzyplon - całe rośliny przyorane: koniczyna czerwona', 30),
    (11, 'Bobowate w czystym siewie, międzyplon - całe rośliny przyorane: koniczyna biała', 27),
    (12, 'Bobowate w czystym siewie, międzyplon - całe rośliny przyorane: seradela', 33),
    (13, 'Bobowate w czystym siewie, międzyplon - całe rośliny przyorane: pozostałe', 30),
    (14, 'Bobowate w mieszankach z trawami lub zbożami, plon główny - resztki pożniwne przyorane', 20),
    (15, 'Bobowate w mieszankach z trawami lub zbożami, plon główny - całe rośliny przyorane', 50),
    (16, 'Bobowate w mieszankach z trawami lub zbożami, międzyplon - resztki pożniwne przyorane', 10),
    (17, 'Bobowate w mieszankach z trawami lub zbożami, międzyplon - całe rośliny przyorane', 20);
