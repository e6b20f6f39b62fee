#pragma once
// The postings export view over the demo base, driven by keys: shown with a
// print dialog, the personnel number and the program typed into the strip,
// Enter pressed in the program field and the run waited for.
#ifdef KALVOR_DATA_DIR

#include "support/DecliningPrompt.h"
#include "support/DemoTaskView.h"

#include "exchange/ui/CEFuncProvodExportView.h"

#include <QFile>
#include <QString>

namespace kalvor::testsupport {

// A test of the export view (or a View made from it) whose print dialog, by
// default, declines every copy offered to it (`prompt`).
template <class View = CEFuncProvodExportView, class Base = ::testing::Test>
class PostingsExportViewTest : public DemoTaskViewTest<View, Base> {
protected:
    // Makes the view with `printPrompt` as its print dialog and shows it as
    // the frame does.
    void ShowExportView(print::PrintCommandPrompt& printPrompt)
    {
        ASSERT_NO_FATAL_FAILURE(this->ShowView(QSize(760, 600)));
        this->view->SetPrintPrompt(&printPrompt);
    }
    void ShowExportView() { ShowExportView(prompt); }
    // The chart of accounts and the transition tables of the build's working
    // folder, which the 1C export reads, copied into the test's.
    void CopyOneCFiles()
    {
        for (const char* name : {"plan_1c.txt", "pereh_1c.txt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KALVOR_DATA_DIR "/") + QLatin1String(name),
                                    this->folder + QLatin1String(name)))
                << name;
    }
    // Enter in the program field starts the export; waits for its end.
    void ExportWithEnter()
    {
        QTest::keyClick(this->view->template controlAs<QLineEdit>(CEFuncProvodExportView::IdProgramField),
                        Qt::Key_Return);
        ASSERT_TRUE(this->WaitForRunEnd());
        Settle();
    }
    // Types the personnel number (0: none) and the program (0, BEST: none),
    // presses Enter in the program field and waits for the run.
    void Export(int program, int personnelNumber = 0)
    {
        this->Type(IdPersonnelNumberField, personnelNumber != 0 ? QString::number(personnelNumber) : QString());
        this->Type(CEFuncProvodExportView::IdProgramField, program != 0 ? QString::number(program) : QString());
        ASSERT_NO_FATAL_FAILURE(ExportWithEnter());
    }

    DecliningPrompt prompt;
};

} // namespace kalvor::testsupport

#endif
