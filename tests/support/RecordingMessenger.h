#pragma once
// The message boxes of an exchange worker, recorded instead of shown: the
// text of every box in order, and "no" to every question.
#include "exchange/ExchangeWorker.h"

#include <QString>
#include <QStringList>

namespace kalvor::testsupport {

class RecordingMessenger : public exchange::ExchangeMessenger {
public:
    void ShowError(const QString& text) const override { shown << text; }
    void ShowInformation(const QString& text) const override { shown << text; }
    void ShowMessage(const QString& text) const override { shown << text; }
    bool AskYesNo(const QString& text) const override
    {
        shown << text;
        return false;
    }
    mutable QStringList shown;
};

} // namespace kalvor::testsupport
