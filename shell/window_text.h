// Small conversions the window's files share: paths between Qt and the file
// system's bytes, and the run's words put into the window's terms.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace window_text {

inline QString Text(const std::string& text) { return QString::fromStdString(text); }
inline QString Local(const std::string& path) { return QFile::decodeName(path.c_str()); }
inline std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
inline std::string Absolute(const std::string& path) { return Bytes(QFileInfo(Local(path)).absoluteFilePath()); }
inline std::string BaseName(const std::string& path) { return Bytes(QFileInfo(Local(path)).fileName()); }

inline bool IsCubeName(const std::string& path) {
  const std::string suffix = ".cube";
  if (path.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), path.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The run's notes and reasons name the command line's options: the window
// has a box for the basis and nothing for the method.
inline std::string WindowWords(std::string text) {
  const std::string methodOption = "; name one with --method (";
  if (const auto at = text.find(methodOption); at != std::string::npos) {
    const auto close = text.find(')', at);
    text.replace(at, close == std::string::npos ? std::string::npos : close + 1 - at,
                 "; uncheck \"MOPAC's basis (exact)\" to draw it with the parameter file");
  }
  const std::string methodHint = "; --method NAME draws it with MOPAC's basis of that method";
  if (const auto at = text.find(methodHint); at != std::string::npos) text.erase(at, methodHint.size());
  const std::string option = "--basis exact";
  const std::string box = "\"MOPAC's basis (exact)\"";
  for (auto at = text.find(option); at != std::string::npos; at = text.find(option, at + box.size())) {
    text.replace(at, option.size(), box);
  }
  return text;
}

// What tells that a file changed since it was read: its size and time.
inline std::string FileKey(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return path + "|none";
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return path + "|none";
  return path + "|" + std::to_string(size) + "|" + std::to_string(time.time_since_epoch().count());
}

}  // namespace window_text
