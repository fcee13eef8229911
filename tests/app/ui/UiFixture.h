/*
 * Builds a shown main window for UI tests over a temporary copy of the program, with two clients
 * added by default, and tears it down in reverse order. The constructor routes message boxes to
 * the temporary program's recorded messages before the form exists, then creates, wires and shows
 * it.
 */
#pragma once
// A main window over a fresh copy of the shipped database with two clients.
#include "DataModule.h"
#include "MainForm.h"
#include "Wiring.h"
#include "support/TestSupport.h"
#include "widgets/UiErrors.h"

#include <QApplication>

struct UiFixture
{
    kes::test::TempProgram prog;
    std::unique_ptr<kes::ui::TMainForm> form;

    explicit UiFixture(bool clients = true)
    {
        kes::setUiMessages(&prog.messages());
        if (clients) {
            // One client gets an address and its location fields from the first matching commune
            // row; the other has only a number, a name and a year id.
            prog.db().execBatch("insert into t_info (code_firm, name_firm, adress_firm, id_year, id_woj, id_pow, id_place) "
                                "select '123456781', 'KOWALSKI JAN', 'Wola 1', (select id from t_year where year = '2025'), "
                                "code_woj, code_pow, id from t_Gmina where Name = 'Białobrzegi' limit 1;"
                                "insert into t_info (code_firm, name_firm, id_year) values ('000000001', 'ROLNIK ANNA', 9999);");
        }
        form = std::make_unique<kes::ui::TMainForm>(prog.dm());
        kes::ui::wireSubsystems(*form);
        form->FormCreate();
        form->resize(1366, 768);
        form->show();
        // Processing events lets the shown window finish its layout before a test touches it.
        QApplication::processEvents();
    }
    ~UiFixture()
    {
        // The form is destroyed first, while the message sink it may still use is set.
        form.reset();
        kes::setUiMessages(nullptr);
    }
    kes::TDM &dm() { return prog.dm(); }
};
