// The postings for ИНФИН and Турбо-бухгалтер driven from the export view on
// the demo base after the April 2011 calculation: program 2 writes
// "infin.txt" into the working folder and says the month is done (and that no
// loader is set); program 3 asks its question through the message box, writes
// the three files beside the base on Да and nothing on Нет.
#include "DemoFirm.h"
#include "PostingsExportViewTest.h"
#include "support/FileBytes.h"

#include "exchange/PostingsTurbo.h"
#include "shell/ui/KalvorConfig.h"

#include <gtest/gtest.h>

#include <QFile>

#ifdef KALVOR_DATA_DIR

using kalvor::testsupport::FileBytes;

namespace {

class UiInfinTurboExport : public kalvor::testsupport::PostingsExportViewTest<> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PostingsExportViewTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(kalvor::testsupport::CalculateOnTheWorker(*doc));
        ASSERT_NO_FATAL_FAILURE(ShowExportView());
    }
};

TEST_F(UiInfinTurboExport, InfinWritesItsFileAndSaysTheMonthIsDone)
{
    // The demo's report generator holds January, whose rows the archive
    // keeps without their cost accounts: refused by name, nothing written.
    Export(2);
    ASSERT_EQ(recorder.boxes.size(), 1u) << recorder.Texts().join('|').toStdString();
    EXPECT_TRUE(recorder.boxes[0].text.startsWith(QStringLiteral("Выгрузка за Январь 2011 г. в ИНФИН не сделана")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("infin.txt")));

    // The month just calculated.
    doc->infoBase.config.r_m1 = 4;
    recorder.boxes.clear();
    Export(2);
    EXPECT_EQ(view->Program(), 2);
    ASSERT_EQ(recorder.boxes.size(), 1u) << recorder.Texts().join('|').toStdString();
    EXPECT_TRUE(recorder.boxes[0].text.startsWith(QStringLiteral("Выгрузка за Апрель месяц завершена!\nЗагрузчик "
                                                                 "ИНФИН не задан")))
        << recorder.boxes[0].text.toStdString();
    EXPECT_EQ(recorder.boxes[0].flags, MB_OK);
    EXPECT_TRUE(prompt.offered.isEmpty());

    const QByteArray written = FileBytes(folder + QStringLiteral("infin.txt"));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.endsWith("\r\n"));
    // The income tax of the month is posted from account 70 to 68.1.
    EXPECT_TRUE(written.contains("7000;6801;;;;;;;;;;;;;;;")) << written.constData();
    // Section 1: the wages of the production staff of the shops (20.1 to
    // 70 on 2055) and of the management of shop 1 (26.1 to 70 on 2601).
    EXPECT_TRUE(written.contains("2001;7000;2055;")) << written.constData();
    EXPECT_TRUE(written.contains("2601;7000;2601;1;;;;;;;;;;;;;")) << written.constData();
    for (const QByteArray& line : written.split('\n'))
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith(";\r")) << line.constData();
        }
}

TEST_F(UiInfinTurboExport, TurboAsksAndWritesItsFilesOnYesOnly)
{
    recorder.answer = IDNO;
    Export(3);
    ASSERT_EQ(recorder.boxes.size(), 1u) << recorder.Texts().join('|').toStdString();
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("Коммутация с Турбо-бухгалтером ?"));
    EXPECT_EQ(recorder.boxes[0].flags, MB_YESNO | MB_ICONQUESTION);
    for (const char* extension : {"sig", "lis", "jur"})
        EXPECT_FALSE(QFile::exists(kalvor::exchange::TurboFilePath(*doc, QString::fromLatin1(extension))));

    recorder.answer = IDYES;
    recorder.boxes.clear();
    Export(3);
    EXPECT_EQ(recorder.Texts(),
              (QStringList{QStringLiteral("Коммутация с Турбо-бухгалтером ?"), QStringLiteral("Порядок!")}));
    EXPECT_TRUE(prompt.offered.isEmpty());
    const QByteArray journal = FileBytes(folder + kalvor::tools::DemoBaseName() + QStringLiteral(".jur"));
    // Dated the last day of the month computed, not the day of the export.
    EXPECT_TRUE(journal.startsWith("30.04.11\r\n")) << journal.left(10).constData();
    EXPECT_GT(journal.count("\r\n"), 1);
    EXPECT_FALSE(FileBytes(folder + kalvor::tools::DemoBaseName() + QStringLiteral(".lis")).isEmpty());
    EXPECT_FALSE(FileBytes(folder + kalvor::tools::DemoBaseName() + QStringLiteral(".sig")).isEmpty());
}

TEST(InfinLoaderSetting, ReadFromTheApplicationSectionAndKeptOnSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("kalvor.ini"));
    KalvorConfig config;
    config.Load(file);
    EXPECT_TRUE(config.infinLoader.isEmpty());

    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Application]\npath=/data/kalvor\nInfinLoader = wine infin.exe\n");
    ini.close();
    config.Load(file);
    EXPECT_EQ(config.infinLoader, QStringLiteral("wine infin.exe"));
    ASSERT_TRUE(config.Save(file));
    config.Load(file);
    EXPECT_EQ(config.infinLoader, QStringLiteral("wine infin.exe"));
}

} // namespace

#endif
