#pragma once
// The amount to pay as the personal-account screen says it: the figure
// beside "К выдаче", or, for a debt, the figure beside "Задолженность" below
// zero (the screen shows what is owed, never a negative amount to pay).
#include "payroll/ui/CCalcLicSchetDlg.h"
#include "support/ScreenText.h"

#include <QLabel>

inline QString ToPayShown(const CCalcLicSchetDlg* dlg)
{
    for (const QLabel* label : dlg->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Задолженность"))
            return QLatin1Char('-') + ScreenText(dlg, label->text());
    return ScreenText(dlg, QStringLiteral("К выдаче"));
}
