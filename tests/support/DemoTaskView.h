#pragma once
// A task view over the demo base, driven by keys as a person drives it: the
// demo opened in a temporary working folder and its month computed, the view
// made and shown, a field typed over, a run waited for to its end. The steps assert: a caller
// checks HasFatalFailure() or wraps the call in ASSERT_NO_FATAL_FAILURE
// before going on.
#ifdef KALVOR_DATA_DIR

#include "shell/UiTestSupport.h"
#include "support/DemoDocument.h"

#include "infobase/InfoBaseDb.h"
#include "payroll/CalcThread.h"
#include "platform/DocumentOpener.h"
#include "shell/ui/CKalvorDoc.h"
#include "shell/ui/TaskView.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kalvor::testsupport {

// Types `text` over what the field holds, key by key; an empty text is a
// Delete over the whole field.
inline void TypeOver(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        TypeText(field, text);
}

// The document's month computed by the calculation's worker, as the menu's
// command runs it, waited for (a minute at the most) to its end.
inline void CalculateOnTheWorker(PayrollDoc& doc)
{
    platform::TaskThread calc;
    CalcThreadParams params;
    params.document = &doc;
    ASSERT_TRUE(calc.start(params, &CalculationThreadProc));
    ASSERT_TRUE(WaitFor([&] { return !calc.isRunning(); }, 60'000));
    Settle();
}

// A test of a View over the demo base made in a temporary working folder and
// opened in a document, every reference file read and documents "opened" by
// a command that shows nothing; the message boxes go to `recorder`. `Base`
// is ::testing::Test or a TestWithParam.
template <class View, class Base = ::testing::Test>
class DemoTaskViewTest : public Base {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::DocumentOpener::SetCommand(QStringLiteral("true"));
        folder = dir.path() + QLatin1Char('/');
        doc = std::make_unique<CKalvorDoc>();
        ASSERT_NO_FATAL_FAILURE(OpenDemoDocument(*doc, folder));
    }
    void TearDown() override
    {
        view.reset();
        infobase::CloseBase(doc->infoBase);
    }
    // Makes the view over the document and shows it as the frame does:
    // sized, set up and active.
    void ShowView(QSize size)
    {
        view = std::make_unique<View>(doc.get());
        view->resize(size);
        view->OnInitialUpdate();
        ASSERT_TRUE(ShowActive(view.get()));
    }
    void Type(int id, const QString& text) { TypeOver(view->template controlAs<QLineEdit>(id), text); }
    // Whether the view's run ended within a minute: no worker left and the
    // start button given back.
    bool WaitForRunEnd()
    {
        return WaitFor([&] { return !view->Running() && view->control(IdStartButton)->isEnabled(); }, 60'000);
    }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<CKalvorDoc> doc;
    std::unique_ptr<View> view;
    MessageRecorder recorder;
};

} // namespace kalvor::testsupport

#endif
