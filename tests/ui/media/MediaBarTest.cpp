// SPDX-License-Identifier: GPL-3.0-or-later
// The media bar over a scripted player: the label and progress while
// playing, the rewind at the end, the jumps, the timer, the messages.
#include "ui/media/MediaBar.h"
#include "ui/media/MediaTime.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <vector>

namespace tevrix {
namespace {

// A player whose position, length and mode the test sets; it records the
// operations it is asked for.
class FakePlayer final : public MediaPlayerDevice {
public:
    // The path the bar last passed to SetFileName.
    QString FileName;
    // Decides whether Open succeeds; the refusal test sets it to false.
    bool OpenSucceeds = true;
    // Playback position in ms. Tests set it directly, and only Stop and SetPosition change it.
    qint64 At = 0;
    // Length in ms, returned by Length.
    qint64 Duration = 0;
    // The current mode. Open, Close, Play, Pause and Stop set it, and the notification test sets
    // it directly.
    MediaMode CurrentMode = MediaMode::NotReady;
    bool Video = false;
    // Set by SetNotify; the next recorded operation consumes it.
    bool NotifyRequested = false;
    // Every requested operation in order, with " notify" appended when a notification was pending.
    std::vector<QString> Operations;
    // The bar's callback; Notify calls it as the real player would.
    std::function<void()> Handler;

    void SetFileName(const QString& path) override { FileName = path; }
    bool Open() override {
        Record("open");
        // A refused open leaves the player NotReady, not Stopped.
        CurrentMode = OpenSucceeds ? MediaMode::Stopped : MediaMode::NotReady;
        return OpenSucceeds;
    }
    void Close() override {
        Record("close");
        CurrentMode = MediaMode::NotReady;
    }
    void Play() override {
        Record("play");
        CurrentMode = MediaMode::Playing;
    }
    void Pause() override {
        Record("pause");
        CurrentMode = MediaMode::Paused;
    }
    // Stopping rewinds, as Qt's player does.
    void Stop() override {
        Record("stop");
        CurrentMode = MediaMode::Stopped;
        At = 0;
    }
    qint64 Position() const override { return At; }
    void SetPosition(qint64 milliseconds) override {
        // Seeks are recorded with their target, e.g. "seek 15000", which the jump tests compare.
        Record(QStringLiteral("seek %1").arg(milliseconds));
        At = milliseconds;
    }
    qint64 Length() const override { return Duration; }
    MediaMode Mode() const override { return CurrentMode; }
    bool HasVideo() const override { return Video; }
    void SetVideoOutput(QWidget*) override {}
    void SetNotify(bool notify) override { NotifyRequested = notify; }
    void SetNotifyHandler(std::function<void()> handler) override { Handler = std::move(handler); }

    // The player's notification of an operation done.
    void Notify() { Handler(); }

private:
    // An operation takes the notification request with it.
    void Record(const QString& operation) {
        // std::exchange returns the old flag and clears it, so only the first operation after
        // SetNotify(true) is tagged. For example, SetNotify(true), Pause(), Play() records "pause
        // notify", then "play".
        Operations.push_back(std::exchange(NotifyRequested, false) ? operation + " notify"
                                                                   : operation);
    }
};

} // namespace

// QtTest calls init before each private slot and cleanup after it, so every test gets a fresh bar,
// player and folder.
class MediaBarTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formatMediaTime_data();
    void formatMediaTime();
    void percentRoundsHalvesToEven_data();
    void percentRoundsHalvesToEven();
    void labelAndProgressWhilePlaying();
    void nothingChangesUnlessPlaying();
    void stopShowsWherePlayStartsAgain();
    void endOfMediumRewinds();
    void jumpsOnlyWhilePlaying_data();
    void jumpsOnlyWhilePlaying();
    void buttonsSwitchTheTimer();
    void notificationFollowsTheMode_data();
    void notificationFollowsTheMode();
    void missingFile();
    void fileThePlayerRefuses();
    void emptyNameCloses();
    void videoAsksForRoom();

private:
    // Finds a child by objectName. qFatal aborts the whole run, so a renamed widget fails loudly
    // instead of crashing on a null pointer.
    template <class Widget> Widget* Child(const char* name) const {
        auto* widget = m_bar->findChild<Widget*>(name);
        if (widget == nullptr)
            qFatal("no %s", name);
        return widget;
    }
    QString Label() const { return Child<QLabel>("LabelMediaTime")->text(); }
    int Progress() const { return Child<QProgressBar>("MPProgressBar")->value(); }
    // Unlike Child, this returns nullptr when there is no such timer.
    QTimer* Timer() const { return m_bar->findChild<QTimer*>("MPTimer"); }
    void Click(const char* button) {
        QTest::mouseClick(Child<QToolButton>(button), Qt::LeftButton);
    }
    // An open medium of `length` ms, playing at `position`.
    void OpenPlaying(qint64 position, qint64 length);

    // Holds sound.wav, the only file OpenTaskMedia finds.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The parent window; deleting it deletes the bar and, with it, the player.
    std::unique_ptr<QWidget> m_window;
    MediaBar* m_bar = nullptr;
    // Non-owning; once moved, the player belongs to the bar and this pointer stays valid until
    // m_window is reset.
    FakePlayer* m_player = nullptr;
    // Messages the bar reports through its message handler, in order.
    QStringList m_messages;
};

void MediaBarTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // A four-byte file is enough: the bar only needs the file to exist, and the fake player never
    // reads it.
    QFile medium(m_dir->filePath("sound.wav"));
    QVERIFY(medium.open(QIODevice::WriteOnly));
    medium.write("RIFF");
    medium.close();
    m_window = std::make_unique<QWidget>();
    auto player = std::make_unique<FakePlayer>();
    m_player = player.get();
    // The bar takes the player, and the window becomes the bar's Qt parent.
    m_bar = new MediaBar(std::move(player), m_window.get());
    m_messages.clear();
    m_bar->SetMessageHandler([this](const QString& text) { m_messages << text; });
    m_window->resize(600, 40);
    // The window must be shown, since isVisible on MediaVideo is only true when every ancestor is
    // visible.
    m_window->show();
}

void MediaBarTest::cleanup() {
    // The window goes first, so the bar and player are gone before their folder is removed.
    m_window.reset();
    m_dir.reset();
}

void MediaBarTest::OpenPlaying(qint64 position, qint64 length) {
    // The position and length are set after Play, so the bar first sees them on its next timer
    // tick.
    QVERIFY(m_bar->OpenTaskMedia("sound.wav", m_dir->path().toStdString()));
    Click("MediaPlayerPlay");
    m_player->At = position;
    m_player->Duration = length;
}

void MediaBarTest::formatMediaTime_data() {
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    // Whole seconds only: 65999 ms is 65 s, shown as 01:05. Minutes never wrap into hours, as the
    // next two rows show.
    QTest::newRow("seconds truncated") << qint64(65999) << "01:05";
    QTest::newRow("an hour is sixty minutes") << qint64(3600000) << "60:00";
    QTest::newRow("minutes above 99 take more digits") << qint64(6000000) << "100:00";
    QTest::newRow("just under a minute") << qint64(59999) << "00:59";
}

void MediaBarTest::formatMediaTime() {
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(FormatMediaTime(milliseconds), text);
}

void MediaBarTest::percentRoundsHalvesToEven_data() {
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("percent");
    // 1500/6000 is 25%. 5/200 is 2.5% and rounds to 2; 7/200 is 3.5% and rounds to 4. 2/3 is 66.7%
    // and gives 67. Zero length gives 0.
    QTest::newRow("a quarter") << qint64(1500) << qint64(6000) << 25;
    QTest::newRow("half up to even") << qint64(5) << qint64(200) << 2;   // 2.5
    QTest::newRow("half down to even") << qint64(7) << qint64(200) << 4; // 3.5
    QTest::newRow("above a half") << qint64(2) << qint64(3) << 67;
    QTest::newRow("the end") << qint64(6000) << qint64(6000) << 100;
    QTest::newRow("no length") << qint64(0) << qint64(0) << 0;
}

void MediaBarTest::percentRoundsHalvesToEven() {
    QFETCH(qint64, position);
    QFETCH(qint64, length);
    QFETCH(int, percent);
    QCOMPARE(MediaPercent(position, length), percent);
}

void MediaBarTest::labelAndProgressWhilePlaying() {
    QCOMPARE(Label(), QString("00:00 (00:00)"));
    OpenPlaying(1500, 6000);
    QVERIFY(Timer()->isActive());
    QCOMPARE(Timer()->interval(), 100);
    // The timer itself refreshes the bar.
    QTRY_COMPARE(Progress(), 25);
    // 1500 ms shows as 00:01 and 6000 ms as 00:06.
    QCOMPARE(Label(), QString("00:01 (00:06)"));
    QCOMPARE(m_player->CurrentMode, MediaMode::Playing);
}

// After "Стоп" the label and the bar show the position the next "Play"
// starts from, not where the medium was stopped.
void MediaBarTest::stopShowsWherePlayStartsAgain() {
    OpenPlaying(15000, 60000);
    // Calls the timer slot directly, so the test does not wait for the timer.
    m_bar->MPTimerTimer();
    QCOMPARE(Label(), QString("00:15 (01:00)"));
    QCOMPARE(Progress(), 25);
    Click("MediaPlayerStop");
    // The fake player's Stop set the position to 0, and the bar shows that position.
    QCOMPARE(Label(), QString("00:00 (01:00)"));
    QCOMPARE(Progress(), 0);
    QVERIFY(!Timer()->isActive());
}

void MediaBarTest::nothingChangesUnlessPlaying() {
    OpenPlaying(1500, 6000);
    m_bar->MPTimerTimer();
    Click("MediaPlayerPause");
    m_player->At = 4500;
    // While paused the tick changes nothing, even though the position moved to 4500.
    m_bar->MPTimerTimer();
    QCOMPARE(Progress(), 25);
    QCOMPARE(Label(), QString("00:01 (00:06)"));
    // Pause again resumes.
    Click("MediaPlayerPause");
    QCOMPARE(m_player->CurrentMode, MediaMode::Playing);
    m_bar->MPTimerTimer();
    // After resuming, the tick shows 4500/6000, which is 75%.
    QCOMPARE(Progress(), 75);
}

void MediaBarTest::endOfMediumRewinds() {
    OpenPlaying(5900, 6000);
    m_bar->MPTimerTimer();
    // 5900/6000 is 98.3%, shown as 98.
    QCOMPARE(Progress(), 98);
    m_player->At = 6000;
    m_player->Operations.clear();
    m_bar->MPTimerTimer();
    // Reaching the length makes the bar stop the player and then seek to 0.
    QCOMPARE(m_player->Operations, (std::vector<QString>{"stop", "seek 0"}));
    QCOMPARE(m_player->At, 0);
    QCOMPARE(m_player->CurrentMode, MediaMode::Stopped);
    QCOMPARE(Progress(), 0);
    QVERIFY(!Timer()->isActive());
    QCOMPARE(Label(), QString("00:06 (00:06)")); // the last text stays
    // Play starts from the beginning.
    Click("MediaPlayerPlay");
    m_bar->MPTimerTimer();
    // Play starts from 0, so the next tick shows 00:00.
    QCOMPARE(Label(), QString("00:00 (00:06)"));
}

void MediaBarTest::jumpsOnlyWhilePlaying_data() {
    QTest::addColumn<QString>("pressFirst"); // a player button, or none
    QTest::addColumn<QString>("jump");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<QStringList>("operations");
    // Jumps are 10 s either way from 25000. The bar seeks, asks for a notification, and plays, so
    // only the play carries " notify".
    QTest::newRow("playing, back")
        << ""
        << "bbMediaPositionMinus" << qint64(15000) << QStringList{"seek 15000", "play notify"};
    QTest::newRow("playing, forward")
        << ""
        << "bbMediaPositionPlus" << qint64(35000) << QStringList{"seek 35000", "play notify"};
    // Paused, a jump records no operation and the position stays at 25000.
    QTest::newRow("paused, back") << "MediaPlayerPause"
                                  << "bbMediaPositionMinus" << qint64(25000) << QStringList{};
    QTest::newRow("paused, forward") << "MediaPlayerPause"
                                     << "bbMediaPositionPlus" << qint64(25000) << QStringList{};
    // Stopping rewound the medium; the jump leaves it there.
    QTest::newRow("stopped, forward") << "MediaPlayerStop"
                                      << "bbMediaPositionPlus" << qint64(0) << QStringList{};
}

void MediaBarTest::jumpsOnlyWhilePlaying() {
    QFETCH(QString, pressFirst);
    QFETCH(QString, jump);
    QFETCH(qint64, position);
    QFETCH(QStringList, operations);
    OpenPlaying(25000, 60000);
    if (!pressFirst.isEmpty())
        Click(pressFirst.toLatin1().constData());
    m_player->Operations.clear();
    Click(jump.toLatin1().constData());
    // Converts the log to a QStringList so it compares with the data column.
    QCOMPARE(QStringList(m_player->Operations.begin(), m_player->Operations.end()), operations);
    QCOMPARE(m_player->At, position);
}

void MediaBarTest::buttonsSwitchTheTimer() {
    QVERIFY(m_bar->OpenTaskMedia("sound.wav", m_dir->path().toStdString()));
    QVERIFY(!Timer()->isActive()); // playback waits for the pupil
    QCOMPARE(m_player->CurrentMode, MediaMode::Stopped);
    // Pause from the stopped state starts the timer too.
    Click("MediaPlayerPause");
    QVERIFY(Timer()->isActive());
    // Opening asked to hear of the first operation.
    QCOMPARE(m_player->Operations.back(), QString("pause notify"));
    Click("MediaPlayerStop");
    QVERIFY(!Timer()->isActive());
    QCOMPARE(m_player->CurrentMode, MediaMode::Stopped);
    Click("MediaPlayerPlay");
    QVERIFY(Timer()->isActive());
    QCOMPARE(m_player->CurrentMode, MediaMode::Playing);
}

void MediaBarTest::notificationFollowsTheMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("timerBefore");
    QTest::addColumn<bool>("timerAfter");
    // When notified, the bar turns the timer off when stopped and on when playing, and leaves it
    // as it was when paused.
    QTest::newRow("stopped: off") << int(MediaMode::Stopped) << true << false;
    QTest::newRow("playing: on") << int(MediaMode::Playing) << false << true;
    QTest::newRow("paused: as it was (on)") << int(MediaMode::Paused) << true << true;
    QTest::newRow("paused: as it was (off)") << int(MediaMode::Paused) << false << false;
}

void MediaBarTest::notificationFollowsTheMode() {
    QFETCH(int, mode);
    QFETCH(bool, timerBefore);
    QFETCH(bool, timerAfter);
    QVERIFY(m_bar->OpenTaskMedia("sound.wav", m_dir->path().toStdString()));
    if (timerBefore)
        Timer()->start();
    // The mode is set directly, so no operation is recorded before Notify.
    m_player->CurrentMode = MediaMode(mode);
    m_player->Notify();
    QCOMPARE(Timer()->isActive(), timerAfter);
    QVERIFY(m_player->NotifyRequested); // asked again for the next operation
}

void MediaBarTest::missingFile() {
    OpenPlaying(1500, 6000);
    m_player->Operations.clear();
    const std::string folder = m_dir->path().toStdString();
    // A file that does not exist gives false and one message naming the folder and file joined
    // with '/'.
    QVERIFY(!m_bar->OpenTaskMedia("absent.mp3", folder));
    QCOMPARE(m_messages, QStringList{QString::fromStdString("Файл \"" + folder +
                                                            "/absent.mp3\" отсутствует!")});
    QVERIFY(m_player->Operations.empty()); // the player is left as it was
    QCOMPARE(m_player->CurrentMode, MediaMode::Playing);
}

void MediaBarTest::fileThePlayerRefuses() {
    m_player->OpenSucceeds = false;
    const std::string folder = m_dir->path().toStdString();
    QVERIFY(!m_bar->OpenTaskMedia("sound.wav", folder));
    // The bar passes the joined path to the player before calling Open.
    QCOMPARE(m_player->FileName, QString::fromStdString(folder + "/sound.wav"));
    QCOMPARE(m_messages, QStringList{QString::fromStdString("Ошибка открытия файла: " + folder +
                                                            "/sound.wav")});
    // A refused open is followed by a close.
    QCOMPARE(m_player->Operations, (std::vector<QString>{"open", "close"}));
    QVERIFY(!Child<QToolButton>("MediaPlayerPlay")->isEnabled());
}

void MediaBarTest::emptyNameCloses() {
    OpenPlaying(1500, 6000);
    m_bar->MPTimerTimer();
    // An empty name closes the player, stops the timer and resets the label and bar, without any
    // message.
    QVERIFY(!m_bar->OpenTaskMedia("", m_dir->path().toStdString()));
    QCOMPARE(m_player->Operations.back(), QString("close"));
    QVERIFY(!Timer()->isActive());
    QCOMPARE(Label(), QString("00:00 (00:00)"));
    QCOMPARE(Progress(), 0);
    QVERIFY(m_messages.isEmpty());
    // All five buttons end up disabled.
    for (const char* button : {"MediaPlayerPlay", "MediaPlayerPause", "MediaPlayerStop",
                               "bbMediaPositionMinus", "bbMediaPositionPlus"})
        QVERIFY2(!Child<QToolButton>(button)->isEnabled(), button);
}

void MediaBarTest::videoAsksForRoom() {
    // Records each NeededHeightChanged emission with its height argument.
    QSignalSpy spy(m_bar, &MediaBar::NeededHeightChanged);
    m_player->Video = true;
    QVERIFY(m_bar->OpenTaskMedia("sound.wav", m_dir->path().toStdString()));
    QVERIFY(Child<QWidget>("MediaVideo")->isVisible());
    QCOMPARE(m_bar->NeededHeight(), MediaBar::kControlsHeight + MediaBar::kVideoHeight);
    m_bar->Close();
    QVERIFY(!Child<QWidget>("MediaVideo")->isVisible());
    // Two emissions: one when the video opens, one when Close hides it.
    QCOMPARE(spy.size(), 2);
    // After Close, only the controls' height is needed.
    QCOMPARE(spy.at(1).at(0).toInt(), MediaBar::kControlsHeight);
}

} // namespace tevrix

// QTEST_MAIN supplies main and the application object. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tevrix::MediaBarTest)
#include "MediaBarTest.moc"
