/*
 * Checks the property list coder against Python's plistlib in both directions, using one set of
 * values that the Python probe script holds as well. For writing, the coder's XML goes to a
 * temporary file and the probe compares it; for reading, the probe writes the file and the decoded
 * map is compared here. Both tests share a fixture that finds python3 and owns the temporary
 * folder. Without python3 they are skipped, not failed.
 */
#include "NeededProgram.h"
#include "PropertyListCoder.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The same values as EXPECTED in plist_probe.py.
QVariantMap expected()
{
    // The byte array needs its explicit length of 9 (3 + 6) because it starts with a zero byte,
    // and its literal is split so that the "b" is not read as a further hex digit of \xff. "above
    // int64" is 2^63, one more than the largest qint64.
    return {
        {"bool", true},
        {"false", false},
        {"int64min", std::numeric_limits<qint64>::min()},
        {"uint64max", std::numeric_limits<quint64>::max()},
        {"above int64", quint64(9223372036854775808ull)},
        {"real", 0.1},
        {"nan", std::nan("")},
        {"inf", std::numeric_limits<double>::infinity()},
        {"string", QStringLiteral("caf\u00e9 <&> \"q\" \U0001F600 line\r\nend\ttab")},
        {"empty", QStringLiteral("")},
        {"date", QDateTime(QDate(2026, 12, 18), QTime(10, 0, 5), Qt::UTC)},
        {"data", QByteArray("\x00\x01\xff"
                            "binary",
                            9)},
        {"array", QVariantList{qint64(1), QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {"dict", QVariantMap{{"nested", QVariantMap{{"deeper", true}}}}},
    };
}

class PlistInterop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    // Runs the script with a verb and a file path and returns its exit code, or -1 if it crashed.
    // Both output streams land in output, so a failed expectation can show the script's own
    // message.
    int probe(const char* verb, const QString& path, QByteArray* output)
    {
        QProcess process;
        process.start(python, {QStringLiteral(ZELTO_PLIST_PROBE), QString::fromLatin1(verb), path});
        EXPECT_TRUE(NeededProgram::started(process));
        EXPECT_TRUE(process.waitForFinished(30000));
        *output = process.readAllStandardOutput() + process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString python;
    QTemporaryDir dir;
};

} // namespace

TEST_F(PlistInterop, PlistlibReadsWhatWeWrite)
{
    const auto bytes = PropertyListCoder::serializeToXMLData(expected());
    ASSERT_TRUE(bytes);
    const QString path = dir.filePath(QStringLiteral("ours.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
    // Closing flushes the buffered bytes, which must be on disk before the other process reads the
    // file.
    file.close();

    QByteArray output;
    EXPECT_EQ(probe("check", path, &output), 0) << output.constData();
}

TEST_F(PlistInterop, WeReadWhatPlistlibWrites)
{
    const QString path = dir.filePath(QStringLiteral("theirs.plist"));
    QByteArray output;
    ASSERT_EQ(probe("emit", path, &output), 0) << output.constData();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto decoded = PropertyListCoder::dictionnaryFromXMLData(file.readAll());
    ASSERT_TRUE(decoded);

    QVariantMap got = *decoded;
    // The "nan" entry is taken out of both maps, since one left in either would make the
    // comparison of the whole maps fail.
    QVariantMap want = expected();
    // NaN never compares equal; check it apart.
    EXPECT_TRUE(std::isnan(got.take("nan").toDouble()));
    want.remove("nan");
    // plistlib folds line ends to "\n" when it writes.
    want["string"] =
        want["string"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(got, want);
    // QVariant compares numbers by value across numeric types, so the equality above could hide a
    // changed type. These two lines pin it down.
    EXPECT_EQ(got.value("uint64max").typeId(), QMetaType::ULongLong);
    EXPECT_EQ(got.value("bool").typeId(), QMetaType::Bool);
}
