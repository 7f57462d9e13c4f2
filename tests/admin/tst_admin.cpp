#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "admin/AdminTool.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "store/StoreFactory.h"
#include "store/demo/DemoData.h"
#include "support/FileMode.h"
#include "support/TestDatabase.h"

using namespace Qt::StringLiterals;

class TestAdmin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void badCallsSayHowToCall_data();
    void badCallsSayHowToCall();
    void versionIsAnsweredWithoutTouchingADatabase_data();
    void versionIsAnsweredWithoutTouchingADatabase();
    void demoSizesAreCheckedBeforeTheDatabase_data();
    void demoSizesAreCheckedBeforeTheDatabase();
    void sizedDemoHasTheCountsAsked_data();
    void sizedDemoHasTheCountsAsked();
    void initCreatesSchemaAndDemoData_data();
    void initCreatesSchemaAndDemoData();
    void initRefusesToOverwrite();
    void checkReportsWhatIsWrong_data();
    void checkReportsWhatIsWrong();
    void demoLoginsAreInTheDatabase();
    void upgradeAddsWhatIsMissingAndKeepsData_data();
    void upgradeAddsWhatIsMissingAndKeepsData();
    void upgradeRefusesNewerSchema();
    void historyIsListedAndTrimmed_data() { testsupport::addBackendRows(); }
    void historyIsListedAndTrimmed();
    void newDatabaseIsTheOwnersAlone_data();
    void newDatabaseIsTheOwnersAlone();
    void passwordsOfConnectionStringsAreNeverPrinted_data();
    void passwordsOfConnectionStringsAreNeverPrinted();

private:
    struct Run
    {
        int code;
        QString out;
        QString err;
    };
    static Run run(const QStringList &arguments);
    static qint64 count(const store::DatabaseTarget &target, const QString &table);

    QTemporaryDir m_dir;
};

void TestAdmin::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

TestAdmin::Run TestAdmin::run(const QStringList &arguments)
{
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = admin::RunAdmin(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}

qint64 TestAdmin::count(const store::DatabaseTarget &target, const QString &table)
{
    auto session = store::Session::open(target);
    QSqlQuery query(session->database());
    if (!query.exec(u"SELECT COUNT(*) FROM " + table) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

void TestAdmin::badCallsSayHowToCall_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << u"Kein Befehl"_s;
    QTest::newRow("unknown command") << QStringList{u"drop"_s} << u"Unbekannter Befehl drop"_s;
    QTest::newRow("unknown option") << QStringList{u"init"_s, u"x.db"_s, u"--all"_s}
                                    << u"Unbekannte Option --all"_s;
    QTest::newRow("demo with check") << QStringList{u"check"_s, u"--demo"_s}
                                     << u"nur für init"_s;
    QTest::newRow("two targets") << QStringList{u"init"_s, u"a.db"_s, u"b.db"_s}
                                 << u"Zu viele Argumente"_s;

    const QString withoutDemo = u"nur zusammen mit --demo"_s;
    const QString notACount = u"erwartet eine positive ganze Zahl"_s;
    auto demoInit = [](const QStringList &more) {
        return QStringList{u"init"_s, u"x.db"_s, u"--demo"_s} + more;
    };
    QTest::newRow("articles without demo")
            << QStringList{u"init"_s, u"x.db"_s, u"--articles"_s, u"100"_s}
            << withoutDemo;
    QTest::newRow("positions without demo")
            << QStringList{u"init"_s, u"--positions=100"_s, u"--force"_s} << withoutDemo;
    QTest::newRow("articles with check")
            << QStringList{u"check"_s, u"x.db"_s, u"--articles"_s, u"100"_s}
            << u"nur für init"_s;
    QTest::newRow("articles zero") << demoInit({u"--articles"_s, u"0"_s}) << notACount;
    QTest::newRow("articles negative") << demoInit({u"--articles"_s, u"-50"_s})
                                       << u"positive ganze Zahl, nicht \"-50\""_s;
    QTest::newRow("articles a word") << demoInit({u"--articles"_s, u"viele"_s}) << notACount;
    QTest::newRow("positions with a unit") << demoInit({u"--positions"_s, u"10k"_s}) << notACount;
    QTest::newRow("positions with decimals") << demoInit({u"--positions=1,5"_s}) << notACount;
    QTest::newRow("positions with a sign") << demoInit({u"--positions=+600"_s}) << notACount;
    QTest::newRow("positions empty") << demoInit({u"--positions="_s}) << notACount;
    QTest::newRow("articles without a value") << demoInit({u"--articles"_s})
                                              << u"--articles braucht eine Zahl"_s;
    QTest::newRow("articles followed by an option") << demoInit({u"--articles"_s, u"--force"_s})
                                                    << u"nicht \"--force\""_s;
    QTest::newRow("articles twice")
            << demoInit({u"--articles"_s, u"100"_s, u"--articles=200"_s})
            << u"doppelt"_s;
    QTest::newRow("since with check") << QStringList{u"check"_s, u"--since"_s, u"2026-01-01"_s}
                                      << u"nur für history"_s;
    QTest::newRow("since an impossible day") << QStringList{u"history"_s, u"--since=2026-02-31"_s}
                                             << u"erwartet ein Datum der Form JJJJ-MM-TT, nicht \"2026-02-31\""_s;
    QTest::newRow("purge without a day") << QStringList{u"history"_s, u"--purge-before"_s}
                                         << u"--purge-before braucht ein Datum"_s;
    QTest::newRow("since and purge") << QStringList{u"history"_s, u"--since=2026-01-01"_s,
                                                    u"--purge-before=2026-02-01"_s}
                                     << u"schließen einander aus"_s;
    QTest::newRow("articles beyond any count") << demoInit({u"--articles"_s, u"99999999999"_s})
                                               << u"zu groß"_s;
}

void TestAdmin::badCallsSayHowToCall()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.code, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(result.err.contains(u"tolven-admin init"));
    QVERIFY(result.err.contains(u"--articles N"));
    QVERIFY(result.out.isEmpty());
}

void TestAdmin::versionIsAnsweredWithoutTouchingADatabase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("alone") << QStringList{u"--version"_s};
    QTest::newRow("beside init") << QStringList{u"init"_s, u"DATABASE"_s, u"--demo"_s, u"--version"_s};
    QTest::newRow("beside a bad option") << QStringList{u"--version"_s, u"--all"_s, u"DATABASE"_s};
}

void TestAdmin::versionIsAnsweredWithoutTouchingADatabase()
{
    QFETCH(QStringList, arguments);
    const QString database = m_dir.filePath(u"version.db"_s);
    arguments.replaceInStrings(u"DATABASE"_s, database);
    const Run result = run(arguments);
    QCOMPARE(result.code, 0);
    static const QRegularExpression version(
            u"^tolven-admin \\(TOLVEN Konkurerberverwaltung\\) \\d+\\.\\d+\\.\\d+\n$"_s);
    QVERIFY2(version.match(result.out).hasMatch(), qPrintable(result.out));
    QVERIFY(result.err.isEmpty());
    QVERIFY(!QFile::exists(database));
}

void TestAdmin::demoSizesAreCheckedBeforeTheDatabase_data()
{
    QTest::addColumn<QStringList>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("fewer articles than the fixed ones")
            << QStringList{u"--articles"_s, QString::number(store::demo::FixedArticleCount - 1)}
            << u"Artikel"_s;
    QTest::newRow("fewer positions than the fixed ones")
            << QStringList{u"--positions"_s, QString::number(store::demo::FixedPositionCount - 1)}
            << u"Positionen"_s;
    QTest::newRow("positions without enough articles")
            << QStringList{u"--articles=30"_s, u"--positions=5000"_s}
            << u"mindestens 50 Artikel"_s;
}

void TestAdmin::demoSizesAreCheckedBeforeTheDatabase()
{
    // A size the demo cannot have is refused before anything is dropped,
    // created or written, even with --force.
    QFETCH(QStringList, size);
    QFETCH(QString, message);
    const QString fresh = m_dir.filePath(u"nie-angelegt.db"_s);
    Run result = run(QStringList{u"init"_s, fresh, u"--demo"_s} + size);
    QCOMPARE(result.code, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QFile::exists(fresh));

    const QString existing = m_dir.filePath(u"behalten.db"_s);
    if (!QFile::exists(existing))
        QCOMPARE(run({u"init"_s, existing, u"--demo"_s}).code, 0);
    const store::DatabaseTarget parsed = store::ParseAdminTarget(existing);
    const qint64 positions = count(parsed, u"konkur_konkur"_s);
    QVERIFY(positions > 0);
    result = run(QStringList{u"init"_s, existing, u"--demo"_s, u"--force"_s} + size);
    QCOMPARE(result.code, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(count(parsed, u"konkur_konkur"_s), positions);
}

void TestAdmin::sizedDemoHasTheCountsAsked_data()
{
    QTest::addColumn<QStringList>("size");
    QTest::addColumn<int>("articles");
    QTest::addColumn<int>("positions");
    QTest::newRow("values apart") << QStringList{u"--articles"_s, u"40"_s,
                                                 u"--positions"_s, u"90"_s}
                                  << 40 << 90;
    QTest::newRow("values joined") << QStringList{u"--positions=75"_s, u"--articles=31"_s}
                                   << 31 << 75;
    QTest::newRow("positions only") << QStringList{u"--positions"_s, u"700"_s}
                                    << store::DemoSize{}.articles << 700;
}

void TestAdmin::sizedDemoHasTheCountsAsked()
{
    QFETCH(QStringList, size);
    QFETCH(int, articles);
    QFETCH(int, positions);
    const QString target = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u".db");
    const Run result = run(QStringList{u"init"_s, target, u"--demo"_s} + size);
    QVERIFY2(result.code == 0, qPrintable(result.err));

    const store::DatabaseTarget parsed = store::ParseAdminTarget(target);
    QCOMPARE(count(parsed, u"tv_artikel WHERE firma = '1'"_s), qint64(articles));
    QCOMPARE(count(parsed, u"konkur_konkur WHERE firma = '1'"_s), qint64(positions));
    // Firm 2 keeps its size.
    QCOMPARE(count(parsed, u"tv_artikel WHERE firma = '2'"_s), qint64(store::demo::Firm2Articles));
    // The tool says what it wrote.
    const QLocale german(QLocale::German, QLocale::Germany);
    QVERIFY2(result.out.contains(QRegularExpression(u"Artikel \\(TV\\.Artikel\\) +Firma 1: +"
                                                    + QRegularExpression::escape(german.toString(articles)) + u" ")),
             qPrintable(result.out));
    QVERIFY2(result.out.contains(QRegularExpression(u"Positionen \\(Konkur\\.Konkur\\) +Firma 1: +"
                                                    + QRegularExpression::escape(german.toString(positions)) + u" ")),
             qPrintable(result.out));
}

void TestAdmin::initCreatesSchemaAndDemoData_data()
{
    testsupport::addBackendRows();
}

void TestAdmin::initCreatesSchemaAndDemoData()
{
    QFETCH(QString, backend);
    QString target;
    if (backend == u"PostgreSQL") {
        if (testsupport::postgresAddress().isEmpty())
            QSKIP("no PostgreSQL cluster");
        target = testsupport::postgresAddress();
        auto session = store::Session::openUnchecked(store::ParseAdminTarget(target), false);
        store::schema::drop(*session);
    } else {
        // A folder that does not exist yet is made.
        target = m_dir.filePath(u"neu/ordner/demo.db"_s);
    }

    Run result = run({u"init"_s, target, u"--demo"_s});
    QVERIFY2(result.code == 0, qPrintable(result.err));
    const store::DatabaseTarget parsed = store::ParseAdminTarget(target);
    QCOMPARE(count(parsed, u"tv_parpersedv"_s), qint64(store::DemoLogins().size()));

    result = run({u"check"_s, target});
    QVERIFY2(result.code == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(u"Schemaversion: " + QString::number(store::schema::CurrentVersion)));
    QVERIFY(result.out.contains(QRegularExpression(u"tv_parpersedv\\s+" + QString::number(store::DemoLogins().size()))));
}

void TestAdmin::initRefusesToOverwrite()
{
    const QString target = m_dir.filePath(u"vorhanden.db"_s);
    QCOMPARE(run({u"init"_s, target, u"--demo"_s}).code, 0);
    const store::DatabaseTarget parsed = store::ParseAdminTarget(target);
    {
        store::StoreFactory factory;
        factory.connectTo(parsed);
        auto department = factory.createNew(u"TV.ParPersAbt"_s);
        department->setProperty(u"Firma"_s, u"1"_s);
        department->setProperty(u"ABTNR"_s, u"55"_s);
        department->sys_save();
    }

    Run result = run({u"init"_s, target, u"--demo"_s});
    QCOMPARE(result.code, 1);
    QVERIFY(result.err.contains(u"--force"));
    QCOMPARE(count(parsed, u"tv_parpersabt"_s), qint64(6)); // five demo departments and ours

    result = run({u"init"_s, target, u"--force"_s});
    QVERIFY2(result.code == 0, qPrintable(result.err));
    QCOMPARE(count(parsed, u"tv_parpersabt"_s), qint64(0));
}

void TestAdmin::checkReportsWhatIsWrong_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << u"fehlt.db"_s << QByteArray() << u"gibt es nicht"_s;
    QTest::newRow("empty database") << u"leer.db"_s << QByteArray("") << u"kein Schema"_s;
    QTest::newRow("not a database") << u"text.db"_s << QByteArray("Hallo Welt, das ist Text und keine Datenbank.\n")
                                    << u"Fehler"_s;
}

void TestAdmin::checkReportsWhatIsWrong()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(file);
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const Run result = run({u"check"_s, path});
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    } else {
        QVERIFY(!QFile::exists(path));
    }
}

void TestAdmin::demoLoginsAreInTheDatabase()
{
    // The logins the README lists work as listed: right password, active flag,
    // a department record except for the one user meant to fail there.
    testsupport::TestDatabase db(u"SQLite"_s);
    store::StoreFactory factory;
    factory.connectTo(db.target());
    int withoutDepartment = 0;
    int inactive = 0;
    for (const store::DemoLogin &login : store::DemoLogins()) {
        auto person = factory.openById(u"TV.ParPersEdv"_s, login.firm + u"||" + login.code);
        QCOMPARE(person->property(u"Passwort"_s), login.password);
        QCOMPARE(person->property(u"AKTIV"_s) == u"J", login.active);
        QCOMPARE(person->callMethod(u"PNAMELogicalToODBC"_s, {person->property(u"PNAME"_s)}),
                 login.name);
        inactive += login.active ? 0 : 1;
        try {
            factory.openById(u"TV.ParPersAbt"_s, login.firm + u"||" + person->property(u"ABTNR"_s));
            factory.openById(u"TV.PersBasis"_s, login.firm + u"||" + person->property(u"PNR"_s));
        } catch (const tolven::AccessError &) {
            ++withoutDepartment;
        }
    }
    QCOMPARE(inactive, 1);
    QCOMPARE(withoutDepartment, 1);
}

void TestAdmin::upgradeAddsWhatIsMissingAndKeepsData_data()
{
    testsupport::addBackendRows();
}

void TestAdmin::upgradeAddsWhatIsMissingAndKeepsData()
{
    QFETCH(QString, backend);
    if (backend == u"PostgreSQL" && testsupport::postgresAddress().isEmpty())
        QSKIP("no PostgreSQL cluster");
    testsupport::TestDatabase db(backend);
    const QString target = db.target().isSQLite() ? db.target().path : testsupport::postgresAddress();
    {
        // What an older version of the program would have made: a table and
        // a column fewer.
        auto session = store::Session::openUnchecked(db.target(), false);
        session->execDirect(u"DROP TABLE tv_persbasis"_s, {}, u"Test"_s);
        session->execDirect(u"ALTER TABLE tv_parpersedv DROP COLUMN p_bergrp"_s, {}, u"Test"_s);
        session->execDirect(u"UPDATE tolven_meta SET value = '0' WHERE name = 'schema_version'"_s, {},
                            u"Test"_s);
    }
    store::StoreFactory factory;
    try {
        factory.connectTo(db.target());
        QFAIL("an older schema must be refused");
    } catch (const tolven::AccessError &e) {
        QCOMPARE(e.number(), tolven::ErrorNumber::SchemaVersion);
        QVERIFY2(e.description().contains(u"tolven-admin upgrade"), qPrintable(e.description()));
    }

    Run result = run({u"upgrade"_s, target});
    QVERIFY2(result.code == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(u"von Version 0"));

    factory.connectTo(db.target());
    auto person = factory.openById(u"TV.ParPersEdv"_s, u"1||MUELLER"_s);
    QCOMPARE(person->property(u"Passwort"_s), u"Konkur24"_s);
    QCOMPARE(person->property(u"BERGRP"_s), QString());
    person->setProperty(u"BERGRP"_s, u"VK"_s);
    person->sys_save();
    auto base = factory.createNew(u"TV.PersBasis"_s);
    base->setProperty(u"Firma"_s, u"1"_s);
    base->setProperty(u"PNR"_s, u"1001"_s);
    base->sys_save();

    // A second upgrade has nothing to do.
    result = run({u"upgrade"_s, target});
    QCOMPARE(result.code, 0);
    QVERIFY(result.out.contains(u"schon die Version"));
}

void TestAdmin::historyIsListedAndTrimmed()
{
    QFETCH(QString, backend);
    if (backend == u"PostgreSQL" && testsupport::postgresAddress().isEmpty())
        QSKIP("no PostgreSQL cluster");
    testsupport::TestDatabase db(backend, false);
    const QString target = db.target().isSQLite() ? db.target().path : testsupport::postgresAddress();
    {
        store::StoreFactory factory;
        factory.connectTo(db.target());
        factory.classObject(u"TV.Windows"_s)->callMethod(u"Xecute"_s, {u"S FIRMA=1,FIL=0,PERSONAL=\"MUELLER\""_s});
        auto competitor = factory.createNew(u"Konkur.Par"_s);
        competitor->setProperty(u"Firma"_s, u"1"_s);
        competitor->setProperty(u"konkur"_s, u"WERKHOF"_s);
        competitor->setProperty(u"konkurbez"_s, u"Werkhof; \"Süd\""_s);
        competitor->sys_save();
        competitor->setProperty(u"konkurbez"_s, u"Werkhof Nord"_s);
        competitor->sys_save();
    }
    Run result = run({u"history"_s, target});
    QVERIFY2(result.code == 0, qPrintable(result.err));
    QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], u"Zeitpunkt (UTC);Personalcode;Name;Klasse;Id;Version;Aktion;Eigenschaft;alt;neu"_s);
    QVERIFY2(lines[1].endsWith(u";MUELLER;;Konkur.Par;1||1;1;N;;;"), qPrintable(lines[1]));
    QVERIFY2(lines[2].endsWith(u";MUELLER;;Konkur.Par;1||1;2;A;konkurbez;\"Werkhof; \"\"Süd\"\"\";Werkhof Nord"),
             qPrintable(lines[2]));
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    QVERIFY(lines[1].startsWith(today + u' '));

    const QString tomorrow = QDateTime::currentDateTimeUtc().date().addDays(1).toString(Qt::ISODate);
    result = run({u"history"_s, target, u"--since"_s, tomorrow});
    QCOMPARE(result.out.count(u'\n'), 1);
    result = run({u"history"_s, target, u"--purge-before"_s, today});
    QCOMPARE(result.out, u"0 Einträge des Änderungsverlaufs vor dem " + today + u" gelöscht.\n");
    result = run({u"history"_s, target, u"--purge-before="_s + tomorrow});
    QCOMPARE(result.out, u"2 Einträge des Änderungsverlaufs vor dem " + tomorrow + u" gelöscht.\n");
    QCOMPARE(count(db.target(), u"tolven_history"_s), 0);
}

void TestAdmin::upgradeRefusesNewerSchema()
{
    testsupport::TestDatabase db(u"SQLite"_s, false);
    {
        auto session = store::Session::openUnchecked(db.target(), false);
        session->execDirect(u"UPDATE tolven_meta SET value = '999' WHERE name = 'schema_version'"_s, {},
                            u"Test"_s);
    }
    const Run result = run({u"upgrade"_s, db.target().path});
    QCOMPARE(result.code, 1);
    QVERIFY2(result.err.contains(u"neuer"), qPrintable(result.err));
}

void TestAdmin::newDatabaseIsTheOwnersAlone_data()
{
    // What is there before init (relative to a folder of the row's own): an
    // empty file or a folder, each with its mode; and what init is given.
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("existingMode");
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("force");
    QTest::newRow("new file in new folders") << QString() << 0 << u"ordner/unten/tolven.db"_s << false;
    QTest::newRow("new file in a shared folder") << u"geteilt/"_s << 0775 << u"geteilt/tolven.db"_s << false;
    QTest::newRow("empty file made readable") << u"tolven.db"_s << 0644 << u"tolven.db"_s << false;
    QTest::newRow("database shared with a group, --force") << u"tolven.db"_s << 0660 << u"tolven.db"_s << true;
}

// The database holds every personnel password: what init makes is the
// owner's alone, the -wal and -shm files of a client beside it too; what an
// administrator made before keeps its mode.
void TestAdmin::newDatabaseIsTheOwnersAlone()
{
    QFETCH(QString, existing);
    QFETCH(int, existingMode);
    QFETCH(QString, database);
    QFETCH(bool, force);
    const testsupport::UmaskScope everybodyMayRead(022);
    QTemporaryDir dir;
    const QString existingPath = dir.filePath(existing);
    if (existing.endsWith(u'/')) {
        QVERIFY(QDir().mkdir(existingPath));
    } else if (!existing.isEmpty()) {
        if (force)
            QCOMPARE(run({u"init"_s, existingPath}).code, 0);
        else
            QVERIFY(QFile(existingPath).open(QIODevice::WriteOnly));
    }
    if (!existing.isEmpty())
        QVERIFY(::chmod(QFile::encodeName(existingPath).constData(), mode_t(existingMode)) == 0);
    const int folderMode = testsupport::FileMode(dir.path());

    const QString path = dir.filePath(database);
    QStringList arguments{u"init"_s, path, u"--demo"_s, u"--articles=31"_s, u"--positions=75"_s};
    if (force)
        arguments << u"--force"_s;
    const Run result = run(arguments);
    QVERIFY2(result.code == 0, qPrintable(result.err));

    const bool fileExisted = !existing.isEmpty() && !existing.endsWith(u'/');
    const int fileMode = fileExisted ? existingMode : 0600;
    QCOMPARE(testsupport::FileMode(path), fileMode);
    QCOMPARE(testsupport::FileMode(dir.path()), folderMode);
    if (existing.endsWith(u'/'))
        QCOMPARE(testsupport::FileMode(existingPath), existingMode);
    for (QString folder = QFileInfo(path).absolutePath(); folder != QFileInfo(dir.path()).absoluteFilePath();
         folder = QFileInfo(folder).absolutePath()) {
        if (!existing.endsWith(u'/'))
            QCOMPARE(testsupport::FileMode(folder), 0700);
    }

    // A client working on it, as the client opens it.
    auto session = store::Session::open(store::DatabaseTarget::sqlite(path));
    session->execDirect(u"UPDATE tolven_meta SET value = value WHERE name = 'schema_version'"_s, {}, u"Test"_s);
    for (const QString &companion : {path + u"-wal", path + u"-shm"})
        QCOMPARE(testsupport::FileMode(companion), fileMode);
}

void TestAdmin::passwordsOfConnectionStringsAreNeverPrinted_data()
{
    // {PG} is the test cluster's host and port as libpq settings, {CLOSED}
    // a port where nothing listens.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("code"); // of the last command
    QTest::addColumn<QString>("shown");
    const QStringList init{u"init"_s};
    QTest::newRow("init, then check and upgrade")
        << QStringList{u"init"_s, u"check"_s, u"upgrade"_s} << u"{PG} password=geheim"_s << u"geheim"_s << 0
        << u"password=***)"_s;
    QTest::newRow("init refused over the tables")
        << QStringList{u"init"_s, u"init"_s} << u"{PG} password='ganz geheim'"_s << u"geheim"_s << 1
        << u"password=***) enthält bereits TOLVEN-Tabellen"_s;
    QTest::newRow("key in upper case, server not reached")
        << init << u"{CLOSED} PASSWORD=geheim"_s << u"geheim"_s << 1 << u"PASSWORD=***"_s;
    QTest::newRow("blanks around =, server not reached")
        << init << u"password = geheim {CLOSED}"_s << u"geheim"_s << 1 << u"password = *** host="_s;
    QTest::newRow("blank typed into a password") << init << u"{CLOSED} password=geh eimlich"_s << u"eimlich"_s << 1
                                                 << u"password=*** ***: die 4. Angabe"_s;
    QTest::newRow("quote not closed") << init << u"{CLOSED} password='geh eimlich"_s << u"eimlich"_s << 1
                                      << u"password=***: der Wert von password"_s;
    QTest::newRow("URI with a password") << init << u"postgresql://konkur:geheim@127.0.0.1/tolven?sslmode=disable"_s
                                         << u"geheim"_s << 1 << u"eine URI"_s;
    QTest::newRow("URI without =") << init << u"postgresql://konkur:geheim@127.0.0.1/tolven"_s << u"geheim"_s << 1
                                   << u"eine URI"_s;
}

void TestAdmin::passwordsOfConnectionStringsAreNeverPrinted()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, target);
    QFETCH(QString, secret);
    QFETCH(int, code);
    QFETCH(QString, shown);
    if (target.contains(u"{PG}")) {
        if (testsupport::postgresAddress().isEmpty())
            QSKIP("no PostgreSQL cluster");
        const store::DatabaseTarget cluster = store::ParseAdminTarget(testsupport::postgresAddress());
        store::schema::drop(*store::Session::openUnchecked(cluster, false));
        target.replace(u"{PG}"_s, u"host=" + cluster.host + u" port=" + QString::number(cluster.port));
    }
    // Nothing listens on port 1 of the loopback address; refused at once.
    target.replace(u"{CLOSED}"_s, u"host=127.0.0.1 port=1"_s);
    QString printed;
    Run result;
    for (const QString &command : commands) {
        result = run({command, target});
        printed += result.out + result.err;
    }
    QCOMPARE(result.code, code);
    QVERIFY2(!printed.contains(secret), qPrintable(printed));
    QVERIFY2(printed.contains(shown), qPrintable(printed));
    // A URI taken for the path of a database file would leave its folders here.
    QVERIFY(!QFileInfo::exists(u"postgresql:"_s));
}

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
