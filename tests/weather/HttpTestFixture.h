#pragma once

#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "config/ServiceAddresses.h"
#include "support/LoopbackHttpServer.h"
#include "support/StatusLineRecorder.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

// A fresh data folder whose error log is open, a loopback forecast service named in
// [Services], and a recorder for the status line.
class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ErrorLog::Open(data.path() + QStringLiteral("error.log"));
        ASSERT_TRUE(
            ServiceAddresses::SetAddress(QLatin1String(ServiceAddresses::kForecast), server.baseUrl()));
    }
    void TearDown() override { ErrorLog::Close(); }

    // The texts of the error log's entries, without their time stamps.
    QStringList logTexts() const
    {
        static const QRegularExpression stamp(
            QStringLiteral("^\\[\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\] "));
        QStringList texts;
        const QString log = QString::fromUtf8(data.readFile(QStringLiteral("error.log")));
        for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
            texts.append(QString(line).remove(stamp));
        }
        return texts;
    }

    static QString clientBuild() { return QStringLiteral("Client Build: ") + VersionText(); }

    TestDataFolder data;
    LoopbackHttpServer server;
    StatusLineRecorder status;
};
