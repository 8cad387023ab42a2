// The one error reporter of the procedures: a warning box, or one dated line
// in the process's log file when the parameter library asks for logging, or
// nothing at all while quiet mode is on.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace lanvex {

inline constexpr int kErrorCount = 22;

// The messages by error number, UTF-8 here; they become code page 932 where
// they are written to the log file. None contains "%".
inline constexpr const char* ErrorMessages[kErrorCount] = {
    "不正なパラメータがあります.",                // 0
    "文字種類・間隔・サイズ指定が不適当です.",    // 1
    "改行幅指定が不適当です.",                    // 2
    "拡張ＥＳＣ指定が不適当です.",                // 3
    "拡張ＦＳ指定が不適当です.",                  // 4
    "文字高さ指定が不適当です.",                  // 5
    "文字幅指定が不適当です.",                    // 6
    "文字間隔（拡張）指定が不適当です.",          // 7
    "改行幅（拡張）指定が不適当です.",            // 8
    "ファイル名がありません.",                    // 9
    "ファイルの書き込みに失敗しました.",          // 10
    "KVDEF32.DLLがロードされていません.",         // 11
    "パラメータの後に'='を指定してください.",     // 12
    "初期コード指定が不適当です.",                // 13
    "初期コード数がオーバしました.",              // 14
    "ユーザフラグ指定が不適当です.",              // 15
    "ファイルがオープンできません.",              // 16
    "スタイルが存在しません.",                    // 17
    "システムエラーです.",                        // 18
    "メモリが不足しています.",                    // 19
    "印刷形式が不正です.",                        // 20
    "印刷補助モジュールのバージョンが違います.",  // 21
};

// Caption of the warning box.
inline constexpr const char* kReporterCaption = "印刷パラメータ変更ユーザプロシジャ Ver3.00";

// A log line, terminator included, never exceeds this many bytes.
inline constexpr std::size_t kLogLineBuffer = 2048;

// Reports error `number` (0 to 21) of the procedure whose mode text is
// `modeText`. Callers hold the procedure lock.
void ReportError(int number, const char* modeText);

// The clock the log lines are dated by. Tests freeze it; nullptr restores
// the system clock. Returns the clock it replaces (nullptr for the system's).
using TimeSource = std::time_t (*)();
TimeSource SetTimeSource(TimeSource source);

std::time_t CurrentTime();
std::tm LocalTimeOf(std::time_t t);

// "LANVEX." and this process's id: one log file per host process.
std::string LogFileName();

// The log line of a report without its CR LF, code page 932. A mode text
// too long for the line buffer is shortened, never cut inside a character.
std::string BuildLogLine(const std::tm& when, std::string_view modeText, int number);

}  // namespace lanvex
