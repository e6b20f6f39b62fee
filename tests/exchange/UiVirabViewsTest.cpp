// The output-file views driven by keys: Enter in the write view writes the
// file the dialog names, the read view reads it back and names the records it
// lacks, a cancelled dialog starts nothing; the viewer shows a record, steps
// to the next and previous ones and stays at both ends, refuses number 0 and
// an unknown number; a screenshot of the viewer with a record shown.
#include "shell/UiTestSupport.h"

#include "exchange/OutputFile.h"
#include "exchange/ui/CEFuncAmaPRSvodView.h"
#include "exchange/ui/CEFuncVirabViews.h"
#include "exchange/ui/ExchangeScreens.h"
#include "grid/GridCtrl.h"
#include "infobase/InfoBaseDb.h"
#include "platform/Db.h"
#include "platform/DbTestHooks.h"
#include "shell/ui/CKalvorDoc.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/CommandRegistry.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

namespace ib = kalvor::infobase;
using namespace kalvor::exchange;

namespace {

template <class View>
class FileChosenBy : public View {
public:
    using View::View;
    QString chosen;
    int asked = 0;

protected:
    QString ChooseOutputFile() override
    {
        ++asked;
        return chosen;
    }
};

class UiVirabViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        doc = std::make_unique<CKalvorDoc>();
        doc->setWorkFolder(folder);
        ib::CInfoBase& base = doc->infoBase;
        base.baseName = QStringLiteral("virab");
        ib::CreateSchemaBase(folder, base.baseName);
        ib::OpenBase(base);
        ib::FixtureBase fx = ib::BuildFixtureBase(base, 4, 9);
        for (int number = 1; number <= int(base.payKinds().size()); ++number)
            if (auto& kind = base.payKindAt(number); kind.kod == 4)
                kind.flags = ib::u16(kind.flags | kPieceWorkPayKindFlag);
        for (int i = 0; i < 4; ++i) {
            ib::EmployeeListEntry& entry = base.list[std::size_t(i)];
            entry.setTabN(ib::u16(201 + i));
            ib::EmployeeRecord& rec = fx.records[std::size_t(entry.slot - 1)];
            rec.rows = {};
            rec.rows[0].kod = 4;
            rec.rows[0].sum = 100'000.0 * (i + 1);
            rec.rows[0].mes = 3;
            base.attributesOf(entry.slot).kvProizv = 0;
            base.attributesOf(entry.slot).kvSdel = 0;
        }
        ib::SaveAll(base, fx.records);
        ASSERT_TRUE(WriteOutputTemplate(folder));
    }
    void TearDown() override { ib::CloseBase(doc->infoBase); }

    template <class View>
    std::unique_ptr<FileChosenBy<View>> Open()
    {
        auto view = std::make_unique<FileChosenBy<View>>(doc.get());
        view->resize(700, 300);
        view->OnInitialUpdate();
        EXPECT_TRUE(ShowActive(view.get()));
        return view;
    }
    template <class View>
    bool Enter(View& view, int fieldId)
    {
        QWidget* field = view.control(fieldId);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        return WaitFor([&] { return !view.Running() && view.control(IdStartButton)->isEnabled(); }, 30'000);
    }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<CKalvorDoc> doc;
    MessageRecorder recorder;
};

TEST_F(UiVirabViews, WriteThenReadByKeys)
{
    const QString path = folder + QStringLiteral("vyrab.dbf");
    auto write = Open<CEFuncVirabWriteView>();
    ASSERT_TRUE(Enter(*write, IdShopField)); // the dialog was cancelled
    EXPECT_EQ(write->asked, 1);
    EXPECT_FALSE(QFile::exists(path));
    write->chosen = path;
    write->controlAs<QLineEdit>(IdPersonnelNumberField)->setText(QStringLiteral("202"));
    ASSERT_TRUE(Enter(*write, IdPersonnelNumberField));
    write->controlAs<QLineEdit>(IdPersonnelNumberField)->setText(QStringLiteral("204"));
    ASSERT_TRUE(Enter(*write, IdPersonnelNumberField));
    EXPECT_TRUE(recorder.Texts().isEmpty()) << recorder.Texts().join('|').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.at(4), 2);
    EXPECT_EQ(bytes.right(1), QByteArray("\x1A"));
    // The progress emptied the strip at the end.
    EXPECT_TRUE(write->controlAs<QLineEdit>(IdPersonnelNumberField)->text().isEmpty());
    write.reset();

    auto read = Open<CEFuncVirabReadView>();
    read->chosen = path;
    ASSERT_TRUE(Enter(*read, IdShopField));
    EXPECT_EQ(recorder.Texts(), QStringList{QStringLiteral("количество ненайденных записей = 2")});
}

// A run that fails after the strip has shown the employees it reached
// leaves the strip as the user typed it (it once kept the last employee's
// shop and personnel number, and the next start took him alone): a write
// whose file's folder is not there, refused once every employee is in the
// file's text (a shop typed); a read of everyone whose base refuses the
// second employee's rows.
TEST_F(UiVirabViews, ARunThatFailsAfterShowingItsEmployeesLeavesTheStripAsTyped)
{
    const QString written = folder + QStringLiteral("vyrab.dbf");
    {
        auto write = Open<CEFuncVirabWriteView>();
        write->chosen = written;
        ASSERT_TRUE(Enter(*write, IdShopField)); // every employee, for the read below
        ASSERT_TRUE(recorder.Texts().isEmpty()) << recorder.Texts().join('|').toStdString();
    }
    const QString typedShop = QString::number(doc->infoBase.shopOf(doc->infoBase.list[0].slot));
    std::atomic<int> shown{0}; // the texts the personnel-number field showed in a run
    auto check = [&](CEFuncVirabFileView& view, const QString& shop, int showsBefore) {
        auto field = [&](int id) { return view.controlAs<QLineEdit>(id); };
        field(IdShopField)->setText(shop);
        field(IdBrigadeField)->clear();
        field(IdPersonnelNumberField)->clear();
        shown = 0;
        const QMetaObject::Connection counting = QObject::connect(
            field(IdPersonnelNumberField), &QLineEdit::textChanged, [&](const QString&) { ++shown; });
        recorder.boxes.clear();
        ASSERT_TRUE(Enter(view, IdPersonnelNumberField));
        QObject::disconnect(counting);
        EXPECT_EQ(shown.load(), showsBefore + 1); // each reached, then the typed text put back
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(field(IdShopField)->text(), shop);
        EXPECT_TRUE(field(IdBrigadeField)->text().isEmpty());
        EXPECT_TRUE(field(IdPersonnelNumberField)->text().isEmpty());
    };
    int inShop = 0;
    for (const ib::EmployeeListEntry& entry : doc->infoBase.list)
        inShop += QString::number(doc->infoBase.shopOf(entry.slot)) == typedShop ? 1 : 0;
    {
        SCOPED_TRACE("the write");
        auto write = Open<CEFuncVirabWriteView>();
        write->chosen = folder + QStringLiteral("missing/vyrab.dbf");
        check(*write, typedShop, inShop);
        EXPECT_FALSE(QFile::exists(write->chosen));
    }
    {
        SCOPED_TRACE("the read");
        auto read = Open<CEFuncVirabReadView>();
        read->chosen = written;
        // The first statement after the strip has shown the second employee
        // is refused: each statement before it arms the refusal again. The
        // run waits for each employee to be shown before it goes on.
        std::function<void()> refuseOnceTwoShown = [&] {
            if (shown.load() >= 2)
                throw kalvor::db::DbError(kalvor::db::E_DB_FAIL, QStringLiteral("refused"), QString(),
                                          QStringLiteral("test"));
            kalvor::db::CallBeforeStatement(QString(), 1, refuseOnceTwoShown);
        };
        kalvor::db::CallBeforeStatement(QString(), 1, refuseOnceTwoShown);
        check(*read, QString(), 2); // everyone: the first two reached
        kalvor::db::CallBeforeStatement(QString(), 0, {});
    }
}

TEST_F(UiVirabViews, ViewerStepsThroughTheRecords)
{
    const QString path = folder + QStringLiteral("view.dbf");
    OutputFileOutcome outcome;
    ASSERT_EQ(ExchangeOutputFile({}, {}, OutputFileWrite, path, 0, {}, *doc, outcome), 0);
    const QByteArray before = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    CEFuncVirabView view(doc.get());
    view.resize(900, 560);
    ASSERT_TRUE(ShowActive(&view));
    auto* number = view.controlAs<QLineEdit>(IdPersonnelNumberField);
    auto* name = view.controlAs<QLineEdit>(1077);
    view.controlAs<QLineEdit>(CEFuncVirabView::IdFileField)->setText(path);

    number->setText(QStringLiteral("0"));
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(recorder.Texts(), QStringList{QStringLiteral("Некорректный табельный номер")});
    EXPECT_EQ(number->selectedText(), QStringLiteral("0"));
    EXPECT_TRUE(number->hasFocus());

    number->setText(QStringLiteral("250"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(recorder.Texts().last(), QStringLiteral("не найден табельный номер"));

    number->setText(QStringLiteral("203"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(number->text(), QStringLiteral("203"));
    EXPECT_EQ(view.Grid()->GetRowCount(), 2);
    EXPECT_EQ(view.Grid()->GetItemText(1, 0), QStringLiteral("4"));
    EXPECT_EQ(view.Grid()->GetItemText(1, 1), QStringLiteral("3000.00"));
    EXPECT_EQ(view.Grid()->GetItemText(1, 2), QStringLiteral("0"));
    EXPECT_FALSE(name->text().isEmpty());
    EXPECT_EQ(view.controlAs<QLineEdit>(1108)->text(), QStringLiteral("21"));

    const auto click = [&](int id) { QTest::mouseClick(view.controlAs<QPushButton>(id), Qt::LeftButton); };
    click(CEFuncVirabView::IdNext);
    EXPECT_EQ(number->text(), QStringLiteral("204"));
    EXPECT_EQ(view.Grid()->GetItemText(1, 1), QStringLiteral("4000.00"));
    click(CEFuncVirabView::IdNext); // the last record: nothing changes
    EXPECT_EQ(number->text(), QStringLiteral("204"));
    for (int i = 0; i < 3; ++i) click(CEFuncVirabView::IdPrevious);
    EXPECT_EQ(number->text(), QStringLiteral("201"));
    click(CEFuncVirabView::IdPrevious); // the first record: nothing changes
    EXPECT_EQ(number->text(), QStringLiteral("201"));
    EXPECT_EQ(view.Grid()->GetItemText(1, 1), QStringLiteral("1000.00"));
    const int boxes = int(recorder.boxes.size());
    EXPECT_EQ(boxes, 2);
    // The viewer's grid speaks the screens' face, not the one fontconfig
    // picks for a face the machine lacks (DejaVu Sans).
    EXPECT_EQ(QFontInfo(view.Grid()->font()).family(), QStringLiteral("Liberation Sans"));

    Settle();
    const QString shot = QCoreApplication::applicationDirPath() + QStringLiteral("/kalvor-virab-viewer.png");
    QFile::remove(shot);
    EXPECT_TRUE(view.grab().save(shot));

    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before); // the viewer changes nothing on disk
}

TEST_F(UiVirabViews, ViewerFileMessages)
{
    CEFuncVirabView view(doc.get());
    ASSERT_TRUE(ShowActive(&view));
    auto* number = view.controlAs<QLineEdit>(IdPersonnelNumberField);
    number->setText(QStringLiteral("201"));
    view.controlAs<QLineEdit>(CEFuncVirabView::IdFileField)->setText(folder + QStringLiteral("none.dbf"));
    view.OnShow();
    QFile other(folder + QStringLiteral("other.dbf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray(20, 'x'));
    other.close();
    view.controlAs<QLineEdit>(CEFuncVirabView::IdFileField)->setText(other.fileName());
    view.OnShow();
    EXPECT_EQ(recorder.Texts(), (QStringList{QStringLiteral("не найден файл сдельных сумм"),
                                             QStringLiteral("файл не является массивом сдельных сумм")}));
}

TEST_F(UiVirabViews, EscLeavesForThePanelOfTheFunction)
{
    CommandRegistry registry;
    RegisterExchangeScreens(registry);
    CMainFrame frame(doc.get(), &registry);
    ASSERT_TRUE(ShowActive(&frame));
    const struct {
        int command;
        int panel;
        int field;
    } functions[] = {{CEFuncVirabView::CommandId, CExchangeTaskView::PanelOutputFile, IdPersonnelNumberField},
                     {CEFuncVirabWriteView::CommandId, CExchangeTaskView::PanelOutputFile, IdShopField},
                     {CEFuncAmaPRSvodView::CommandId, CExchangeTaskView::PanelArbitrarySummaries, -1}};
    for (const auto& function : functions) {
        const CommandInfo* command = registry.Find(function.command);
        ASSERT_NE(command, nullptr);
        CCommonFormView* view = frame.SwitchView(command->makeView);
        ASSERT_NE(view, nullptr);
        QWidget* target = function.field > 0 ? view->control(function.field) : view;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_NE(qobject_cast<CEmptyView*>(frame.CurrentView()), nullptr) << function.command;
        EXPECT_EQ(frame.CurrentWorkPanel(), function.panel) << function.command;
        Settle();
    }
}

} // namespace
