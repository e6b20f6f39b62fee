// A branch office set up from README's server steps on a throw-away cluster
// (run by tools/test.sh; skipped without one): a maker role that may create
// databases restores the month change's copy, gives a workstation's role its
// rights by tools/workstation-grants.sql as it stands, and the workstation's
// role computes the month, makes the month change's copy and changes the
// month. Each restore makes a new database: the clerk is refused there, in
// the program's words, until the maker gives the rights again.
#include "infobase/InfoBaseDb.h"
#include "payroll/CalcThread.h"
#include "payroll/MonthChange.h"
#include "platform/Db.h"
#include "shell/ui/InfoBaseService.h"
#include "shell/ui/MonthChange.h"
#include "support/DemoDocument.h"
#include "support/OnAWorker.h"
#include "support/ServerRoles.h"

#include <gtest/gtest.h>

using namespace kalvor;
using servertest::LoggedInAs;
using servertest::OnAWorker;

#ifdef KALVOR_DATA_DIR

namespace {

constexpr int kApril2011 = 2011 * 16 + 4;
constexpr int kMay2011 = 2011 * 16 + 5;

class ServerSetup : public testsupport::DemoBaseTest {
protected:
    void SetUp() override
    {
        if (!db::ServerInUse())
            GTEST_SKIP() << "no PostgreSQL server for the tests";
        testsupport::DemoBaseTest::SetUp();
        folder = base().workFolder;
        servertest::MakeLoginRole(kMaker, true);
        servertest::MakeLoginRole(kClerk, false);
        for (const char* name : {"setup", "setup2"}) {
            bases << testsupport::TestBaseName(folder, QString::fromLatin1(name));
            infobase::DeleteBase(folder, bases.back());
        }
    }
    void TearDown() override
    {
        if (!db::ServerInUse())
            return;
        testsupport::DemoBaseTest::TearDown();
        db::Connection::closeAllForThread();
        for (const QString& name : bases) infobase::DeleteBase(folder, name);
    }

    // The month change's copy of the open base into archive/<name>: a base
    // file of its rows.
    QString CopyOfTheOpenBase(const QString& name)
    {
        const ArchiveJob job{infobase::BaseFile(base()), folder, folder + QStringLiteral("archive/") + name};
        QString why;
        EXPECT_EQ(MakeBaseArchive(job, &why), 0) << why.toStdString();
        return job.archiveFolder + QLatin1Char('/') + db::ServerDatabaseOf(job.baseFile) + QStringLiteral(".sqlite");
    }
    // The maker's restore of the copy into a new base, as the program's
    // restore runs it.
    void RestoreAsTheMaker(const QString& copy, const QString& name)
    {
        const LoggedInAs maker(kMaker);
        infobase::CInfoBase made;
        InfoBaseService service(made, folder);
        const BaseFailure restored = service.Restore(name, copy);
        EXPECT_FALSE(restored.failed) << restored.message.toStdString();
    }
    void OpenAsItIs(const QString& name)
    {
        base().baseName = name;
        infobase::OpenBase(base());
        infobase::LoadAll(base());
    }

    static constexpr const char* kMaker = "kalvor_maker";
    static constexpr const char* kClerk = "kalvor_clerk";
    QString folder;
    QStringList bases;
};

} // namespace

TEST_F(ServerSetup, AClerkWithTheGrantsComputesCopiesAndChangesTheMonthOfABaseTheMakerRestored)
{
    const QString firstCopy = CopyOfTheOpenBase(QStringLiteral("demo_2011_04"));
    infobase::CloseBase(base());
    ASSERT_NO_FATAL_FAILURE(RestoreAsTheMaker(firstCopy, bases[0]));
    ASSERT_EQ(servertest::GiveWorkstationRights(bases[0], QString::fromLatin1(kClerk), QString::fromLatin1(kMaker)),
              QString());

    QString clerksCopy;
    {
        const LoggedInAs clerk(kClerk);
        ASSERT_NO_FATAL_FAILURE(OpenAsItIs(bases[0]));
        CalcInPlaceRun run;
        OnAWorker([&] { run = CalcWholeMonthInPlace(doc); });
        ASSERT_EQ(run.outcome.result, platform::TASK_DONE) << run.outcome.message.toStdString();
        ASSERT_EQ(run.outcome.detail, 0) << "employee " << run.failedTabN << ", error " << run.failedCode;
        // The copy reads every table and sequence of the base.
        clerksCopy = CopyOfTheOpenBase(QStringLiteral("setup_2011_04"));
        int moved = 0;
        OnAWorker([&] { moved = MoveEmployeesToNextMonth(kMay2011, {}, doc); });
        EXPECT_EQ(moved, 1);
        infobase::CloseBase(base());
        ASSERT_NO_FATAL_FAILURE(OpenAsItIs(bases[0]));
        EXPECT_EQ(base().config.tekMes, kMay2011);
        infobase::CloseBase(base());
    }

    // The clerk's copy restored by the maker is a new database: the clerk is
    // refused there, naming the base, the login and who gives the right,
    // until the maker gives the rights again; then it holds April.
    ASSERT_NO_FATAL_FAILURE(RestoreAsTheMaker(clerksCopy, bases[1]));
    {
        const LoggedInAs clerk(kClerk);
        base().baseName = bases[1];
        try {
            infobase::OpenBase(base());
            ADD_FAILURE() << "the clerk opened a base without its rights";
            infobase::CloseBase(base());
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("База данных %1 не открыта.\nНет права на работу с базой данных %1: "
                                     "пользователю %2 сервера базы данных %3 не даны права на ее таблицы. Их дает "
                                     "пользователь, создавший или восстановивший базу данных, после каждого "
                                     "восстановления заново.")
                          .arg(bases[1], QString::fromLatin1(kClerk), db::Server().host));
        }
    }
    ASSERT_EQ(servertest::GiveWorkstationRights(bases[1], QString::fromLatin1(kClerk), QString::fromLatin1(kMaker)),
              QString());
    {
        const LoggedInAs clerk(kClerk);
        ASSERT_NO_FATAL_FAILURE(OpenAsItIs(bases[1]));
        EXPECT_EQ(base().config.tekMes, kApril2011);
        infobase::CloseBase(base());
    }
    base().baseName = testsupport::DemoBaseIn(folder);
    infobase::OpenBase(base());
}

#endif
