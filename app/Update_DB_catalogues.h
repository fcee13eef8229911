/*
 * Declares the natural and mineral catalogue row layouts, with every field stored as a C string
 * and each name as UTF-8 (char8_t), plus accessors that return each whole catalogue.
 */
#pragma once
#include <vector>

namespace kes {

struct NaturalCatalogueRow
{
    const char *id;
    const char8_t *name;
    const char *P, *K2O, *MgO, *Ca, *id_natural_fert, *id_group_ob_przed, *id_term, *id_type;
};

struct MineralCatalogueRow
{
    const char *id;
    const char8_t *name;
    const char *N, *P2O5, *K20, *Mg, *CaO, *Fertilizer_consumption;
};

// In insertion order.
const std::vector<NaturalCatalogueRow> &naturalCatalogue();
const std::vector<MineralCatalogueRow> &mineralCatalogue();

} // namespace kes
