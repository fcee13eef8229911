#pragma once
// Plugs the subsystems' pages, dialogs and reports into the main window.
namespace kes::ui {
class TMainForm;
void wireSubsystems(TMainForm &mainForm);
} // namespace kes::ui
