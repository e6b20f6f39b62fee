// The working folder that a build of the program leaves holds every file
// the screens read there, each found where the program itself looks for it:
// the text forms and the print script of every text print, the statements
// and the 1C and BEST exports, the demo firm's 1C transfer file, the
// reference files, the country list, the empty-base template, the kinds file
// of the dBASE exchange, the output-file template and the 1C postings' chart
// and transition tables. The folder is the build's own (build/data), or the
// one KALVOR_WORKING_FOLDER names: tools/test.sh names so the folder of a
// build that made the program alone, as README's first command does.
#include "exchange/ChartOfAccounts1CFile.h"
#include "exchange/KodDbf.h"
#include "exchange/OutputFile.h"
#include "exchange/TransitionTables1CFile.h"
#include "infobase/InfoBaseDb.h"
#include "infobase/RefFiles.h"
#include "platform/WorkingFolder.h"
#include "print/FormsFile.h"
#include "print/PrintOutput.h"
#include "reports/social/CountryList.h"
#include "support/DemoDocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef KALVOR_DATA_DIR

using namespace kalvor;

namespace {

// Restores the program's working folder when the test ends.
struct WorkingFolderFor {
    explicit WorkingFolderFor(const QString& folder) { platform::SetWorkingFolder(folder); }
    ~WorkingFolderFor() { platform::SetWorkingFolder(QString()); }
};

} // namespace

TEST(WorkingFolder, ABuildOfTheProgramLeavesEveryFileItsScreensRead)
{
    const QString folder =
        QDir(qEnvironmentVariable("KALVOR_WORKING_FOLDER", QStringLiteral(KALVOR_DATA_DIR))).absolutePath() +
        QLatin1Char('/');
    ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

    // The demo firm names its 1C transfer file; where the program looks for
    // it follows the working folder.
    QTemporaryDir demoFolder;
    ASSERT_TRUE(demoFolder.isValid());
    PayrollDoc demo;
    ASSERT_NO_FATAL_FAILURE(
        testsupport::OpenDemoDocument(demo, demoFolder.path() + QLatin1Char('/'), testsupport::DemoRefFiles::None));

    const WorkingFolderFor working(folder);
    const QString transferFile = print::TransferFilePath(demo);
    infobase::CloseBase(demo.infoBase);
    QStringList read = {
        print::FormsFilePath(),
        print::DefaultPrintScript(),
        transferFile,
        reports::CountryFilePath(),
        infobase::TemplateFilePath(folder),
        exchange::KodDbfPath(folder),
        folder + QLatin1String(exchange::ChartOfAccounts1CFile::kFileName),
        folder + QLatin1String(exchange::TransitionTables1CFile::kFileName),
    };
    for (const QString& name : infobase::CRefFiles::FileNames()) read << folder + name;

    for (const QString& path : read) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(path.startsWith(folder));
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
    // The output-file template is found by the program in any letter case.
    EXPECT_FALSE(exchange::FindOutputTemplate(folder).isEmpty());
    // The print script runs.
    EXPECT_TRUE(QFileInfo(print::DefaultPrintScript()).isExecutable());
}

#endif
