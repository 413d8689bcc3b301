#pragma once
// Keeps the game's language: taken from the device through the host on the
// first run, then kept in the stored progress. Applying a language loads its
// text table from "language/language_<word>.xml" and saves all progress, so
// the choice survives the next start.
#include <cstdint>
#include <string>

#include "engine/files/Value.h"

// 0 means "ask the host"; 1 to 12 are the languages with a text file.
enum LANGUAGE_TYPE : int32_t {
    LANGUAGE_NONE = 0,
    LANGUAGE_ZHONGWEN = 1,
    LANGUAGE_YINGYU = 2,
    LANGUAGE_ALABOYU = 3,
    LANGUAGE_PUTAOYAYU = 4,
    LANGUAGE_XIBANYAYU = 5,
    LANGUAGE_YUENANYU = 6,
    LANGUAGE_YINNIYU = 7,
    LANGUAGE_EYU = 8,
    LANGUAGE_FAYU = 9,
    LANGUAGE_HANYU = 10,
    LANGUAGE_RIYU = 11,
    LANGUAGE_TAIYU = 12,
};

class LanguageManager {
public:
    static LanguageManager* getInstance();
    // For test teardown and shutdown only.
    static void destroyInstance();

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    // 0 asks the host (KeloSDKManager::getLanguage), which comes back here
    // with its answer; without a host, or when the host answers 0 itself,
    // nothing changes (logged). 1 to 12 become the language: its table is
    // loaded and all progress saved. Any other number has no texts and
    // falls back to 1 (logged), which is then loaded and saved.
    void setCurrentLanguage(LANGUAGE_TYPE language);
    LANGUAGE_TYPE getCurrentLanguage() const { return current_; }

    // Replaces the text table with the current language's file; a missing
    // or unreadable file leaves it empty.
    void onReadLanguage();

    // The entries of the current language's file in file order, each a
    // dictionary with "id" and "info".
    const engine::ValueVector& getTextTable() const { return table_; }

    // The word in a language's file name; "" outside 1 to 12.
    static std::string getLanguageWord(LANGUAGE_TYPE language);
    // "language/language_" + word + ".xml".
    static std::string getLanguageFile(LANGUAGE_TYPE language);

private:
    LanguageManager() = default;
    ~LanguageManager() = default;

    LANGUAGE_TYPE current_ = LANGUAGE_ZHONGWEN;
    // Inside the host's round trip of setCurrentLanguage(0).
    bool askingHost_ = false;
    engine::ValueVector table_;

    static LanguageManager* instance_;
};
