#pragma once
// The person at the print dialog who closes it: every print command offered
// is declined, and the report each one would have printed is kept, in order.
#include "print/PrintOutput.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kalvor::testsupport {

struct DecliningPrompt : print::PrintCommandPrompt {
    std::optional<QString> ConfirmCommand(const QString& reportPath, const QString&) override
    {
        offered << reportPath;
        return std::nullopt;
    }
    QStringList offered;
};

} // namespace kalvor::testsupport
