#pragma once
// The two fertiliser catalogues shared by all farms. A new natural entry gets a code
// outside every range the list generator forms ("1100".."1500", "2200" followed by an
// animal group's id, 20001..20005, 40001, 40002) and outside the hand-entry codes of the
// lists (9...): codes whose decimal text begins with 3, from 30000 upwards.
#include <QtGlobal>

namespace kes {

class TDM;
class Database;

namespace fert {

qint64 nextNaturalCatalogueCode(Database &db);
// Gives a new entry of dm.t_list_natural_sprav its code as soon as it is started.
void installCatalogueReactions(TDM &dm);
// Deletes the current entry of a catalogue dataset after "Czy na pewno chcesz usunąć
// informacje?"; true when deleted.
bool deleteCatalogueEntry(TDM &dm, bool natural);

} // namespace fert
} // namespace kes
