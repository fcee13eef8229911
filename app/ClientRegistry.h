#pragma once
// Client registry rules: the farm identification number check, the search and visibility
// filters of the client list, the reactions of the client row and the texts derived from it.
#include <QString>

namespace kes {

class Dataset;
class TDM;

// 0 = accepted, 1 = check digit wrong (or a non-digit among the first eight), 2 = wrong length.
// Numbers of other countries (two leading letters other than "PL") are accepted unchecked.
int correct_num_ident(const QString &number);

// The list shows every client whose number or name contains `text` (hidden ones too).
// The text is matched literally: it is bound as a value, never part of the expression.
void applyClientSearch(Dataset &clients, const QString &text);
// Back to the visibility filter "chk_visible = 1".
void resetClientFilter(Dataset &clients);

// Choosing another voivodeship clears district and commune; another district clears the commune.
void installClientReactions(TDM &dm);

// "Rok gospodarczy: 2025  (123456781) KOWALSKI JAN" — empty when the year is unknown.
QString clientHeaderText(const QString &year, const QString &code, const QString &name);
// Header for the client dataset's current row: "" for client id 0 or a year without a t_year row.
QString clientHeaderFor(TDM &dm);

// "Okres raportowania dla оbrotu stada od 2022-07-01 do 2023-06-30" for year 2024 ("" when not a number).
QString reportingPeriodCaption(const QString &yearText);

} // namespace kes
