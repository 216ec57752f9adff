#include "platform/os/eventlog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <atomic>
#include <cerrno>
#include <map>

#include "platform/core/clock.h"
#include "platform/core/lasterror.h"
#include "platform/os/winerror.h"
#include "platform/os/settings.h"

namespace platform::os {

// The wall clock of the clock service, in whole seconds.
static int64_t UnixNow() {
    int64_t us = Clock().NowUnixMicroseconds();
    return us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
}

// --------------------------------------------------------------- computer --

std::u16string ComputerName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return u"LOCALHOST";
    std::u16string out;
    for (const char* p = host; *p && *p != '.' && out.size() < 15; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return out;
}

}  // namespace platform::os

BOOL GetComputerNameW(char16_t* buffer, DWORD* size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string name = platform::os::ComputerName();
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return TRUE;
}

namespace platform::os {

// ----------------------------------------------------------- error texts --

std::u16string SystemErrorText(DWORD code) {
    static const std::map<DWORD, const char16_t*> texts = {
        {0, u"この操作を正しく終了しました。"},
        {2, u"指定されたファイルが見つかりません。"},
        {3, u"指定されたパスが見つかりません。"},
        {5, u"アクセスが拒否されました。"},
        {6, u"ハンドルが無効です。"},
        {8, u"このコマンドを実行するのに十分な記憶域がありません。"},
        {13, u"データが無効です。"},
        {32, u"別のプロセスがこのファイルを使用しているため、プロセスはファイルにアクセスできません。"},
        {50, u"この要求はサポートされていません。"},
        {53, u"ネットワーク パスが見つかりません。"},
        {87, u"パラメーターが間違っています。"},
        {109, u"パイプは終了しました。"},
        {112, u"ディスクに十分な空き領域がありません。"},
        {122, u"システム コールに渡されるデータ領域が小さすぎます。"},
        {123, u"ファイル名、ディレクトリ名、またはボリューム ラベルの構文が間違っています。"},
        {183, u"既に存在するファイルを作成することはできません。"},
        {232, u"パイプを閉じています。"},
        {233, u"パイプの他端にプロセスがありません。"},
        {234, u"データがさらにあります。"},
        {535, u"パイプの他端にプロセスがあります。"},
        {997, u"重複した I/O 操作を実行しています。"},
        {1060, u"指定されたサービスはインストールされたサービスとして存在しません。"},
        {1062, u"サービスは開始されていません。"},
        {1063, u"サービス プロセスがサービス コントローラーに接続できませんでした。"},
        {1073, u"指定されたサービスは既に存在します。"},
        {1460, u"タイムアウト期間が経過したため、この操作は終了しました。"},
        {10004, u"ブロッキング操作が呼び出しの取り消しによって中断されました。"},
        {10022, u"無効な引数が指定されました。"},
        {10035, u"ブロックされないソケットの操作をすぐに完了できませんでした。"},
        {10038, u"ソケット以外のものに対して操作を実行しようとしました。"},
        {10040, u"データグラム ソケットで送信されたメッセージが、内部メッセージ バッファーまたはその他のネットワーク制限を超えています。"},
        {10048, u"通常、各ソケット アドレスに対してプロトコル、ネットワーク アドレス、またはポートのどれか 1 つのみを使用できます。"},
        {10050, u"ネットワークがダウンしていたため、ソケット操作を実行できませんでした。"},
        {10051, u"到達できないネットワークに対してソケット操作を実行しようとしました。"},
        {10053, u"確立された接続がホスト コンピューターのソフトウェアによって中止されました。"},
        {10054, u"既存の接続はリモート ホストに強制的に切断されました。"},
        {10055, u"バッファー領域が不足しているか、キューがいっぱいなため、ソケット操作を実行できませんでした。"},
        {10057, u"ソケットが接続されていないため、データの送受信を要求することはできません。"},
        {10060, u"接続済みの呼び出し先が一定の時間を過ぎても正しく応答しなかったため、接続できませんでした。"},
        {10061, u"対象のコンピューターによって拒否されたため、接続できませんでした。"},
        {10064, u"ホストがダウンしていたため、ソケット操作を実行できませんでした。"},
        {10065, u"到達できないホストに対してソケット操作を実行しようとしました。"},
    };
    auto it = texts.find(code);
    const char16_t* text = it != texts.end() ? it->second : LayerErrorText(code);
    if (text == nullptr) return {};
    return std::u16string(text) + u"\r\n";
}

// ----------------------------------------------------------------- sinks --

bool MemoryEventSink::Write(EventRecord record) {
    std::lock_guard lock(mutex_);
    record.recordNumber = static_cast<DWORD>(records_.size() + 1);
    record.timeWritten = UnixNow();
    if (!record.timeGenerated) record.timeGenerated = record.timeWritten;
    records_.push_back(std::move(record));
    return true;
}

bool MemoryEventSink::ReadAll(std::vector<EventRecord>& newestFirst) {
    std::lock_guard lock(mutex_);
    newestFirst.assign(records_.rbegin(), records_.rend());
    return true;
}

std::vector<EventRecord> MemoryEventSink::Records() {
    std::lock_guard lock(mutex_);
    return records_;
}

void MemoryEventSink::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

static QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

static QByteArray ToJsonLine(const EventRecord& r) {
    QJsonObject o;
    o["record"] = static_cast<qint64>(r.recordNumber);
    o["generated"] = static_cast<qint64>(r.timeGenerated);
    o["written"] = static_cast<qint64>(r.timeWritten);
    o["type"] = r.type;
    o["category"] = r.category;
    o["event"] = static_cast<qint64>(r.eventId);
    o["source"] = Q(r.source);
    o["computer"] = Q(r.computer);
    QJsonArray strings;
    for (const auto& s : r.strings) strings.append(Q(s));
    o["strings"] = strings;
    o["data"] = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(r.data.data()), static_cast<qsizetype>(r.data.size())).toBase64());
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

static bool FromJsonLine(const QByteArray& line, EventRecord& r) {
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson(line, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return false;
    QJsonObject o = doc.object();
    r.recordNumber = static_cast<DWORD>(o["record"].toInteger());
    r.timeGenerated = o["generated"].toInteger();
    r.timeWritten = o["written"].toInteger();
    r.type = static_cast<WORD>(o["type"].toInt());
    r.category = static_cast<WORD>(o["category"].toInt());
    r.eventId = static_cast<DWORD>(o["event"].toInteger());
    r.source = o["source"].toString().toStdU16String();
    r.computer = o["computer"].toString().toStdU16String();
    r.strings.clear();
    for (const auto& s : o["strings"].toArray()) r.strings.push_back(s.toString().toStdU16String());
    QByteArray data = QByteArray::fromBase64(o["data"].toString().toLatin1());
    r.data.assign(data.begin(), data.end());
    return true;
}

FileEventSink::FileEventSink(std::string file, bool useSyslog) : file_(std::move(file)), syslog_(useSyslog) {}

std::string FileEventSink::File() const {
    return file_.empty() ? XdgStateHome() + "/morv/eventlog/Application.log" : file_;
}

static void ReadLines(const std::string& path, std::vector<EventRecord>& out) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return;
    for (const std::string& line : SplitLines(bytes)) {
        EventRecord r;
        if (!line.empty() && FromJsonLine(QByteArray(line.data(), static_cast<qsizetype>(line.size())), r))
            out.push_back(std::move(r));
    }
}

bool FileEventSink::Write(EventRecord r) {
    r.timeWritten = UnixNow();
    if (!r.timeGenerated) r.timeGenerated = r.timeWritten;
    if (syslog_) {
        int prio = LOG_ERR;
        switch (r.type) {
        case EVENTLOG_WARNING_TYPE: prio = LOG_WARNING; break;
        case EVENTLOG_INFORMATION_TYPE: prio = LOG_INFO; break;
        case EVENTLOG_AUDIT_SUCCESS: prio = LOG_NOTICE; break;
        case EVENTLOG_AUDIT_FAILURE: prio = LOG_WARNING; break;
        default: break;
        }
        QString text;
        for (const auto& s : r.strings) {
            if (!text.isEmpty()) text += QLatin1String(" | ");
            text += Q(s);
        }
        text.replace(QLatin1String("\r\n"), QLatin1String(" / "));
        syslog(LOG_USER | prio, "%s[%u]: %s", Q(r.source).toUtf8().constData(), static_cast<unsigned>(r.eventId),
               text.toUtf8().constData());
    }
    const std::string path = File();
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash), 0700)) return false;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    fstat(fd, &st);
    // Record numbers run on from the newest entry of the file.
    std::vector<EventRecord> existing;
    if (st.st_size > 0) {
        std::string bytes;
        ReadWholeFile(path, bytes);
        size_t end = bytes.size();
        while (end > 0 && bytes[end - 1] == '\n') --end;
        size_t start = bytes.rfind('\n', end ? end - 1 : 0);
        start = start == std::string::npos ? 0 : start + 1;
        EventRecord last;
        if (end > start && FromJsonLine(QByteArray(bytes.data() + start, static_cast<qsizetype>(end - start)), last))
            r.recordNumber = last.recordNumber + 1;
    }
    if (!r.recordNumber) r.recordNumber = 1;
    QByteArray line = ToJsonLine(r);
    if (static_cast<size_t>(st.st_size) + static_cast<size_t>(line.size()) > kMaxBytes && st.st_size > 0) {
        // Rotate: the current file becomes .1 and a new one starts.
        std::string old = path + ".1";
        rename(path.c_str(), old.c_str());
        int nfd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (nfd >= 0) {
            flock(fd, LOCK_UN);
            close(fd);
            fd = nfd;
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    bool ok = write(fd, line.constData(), static_cast<size_t>(line.size())) == line.size();
    flock(fd, LOCK_UN);
    close(fd);
    return ok;
}

bool FileEventSink::ReadAll(std::vector<EventRecord>& newestFirst) {
    std::vector<EventRecord> all;
    ReadLines(File() + ".1", all);
    ReadLines(File(), all);
    newestFirst.assign(all.rbegin(), all.rend());
    return true;
}

static std::atomic<EventSink*> gSink{nullptr};

EventSink& CurrentEventSink() {
    if (EventSink* s = gSink.load()) return *s;
    static FileEventSink fileSink;
    return fileSink;
}

void SetEventSink(EventSink* sink) { gSink.store(sink); }

}  // namespace platform::os
