#include "language/LanguageManager.h"

#include <array>

#include "app/KeloLocalManager.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "host/KeloSDKManager.h"

namespace {

// Indexed by language number; 0 has no file.
constexpr std::array<const char*, 13> kWords = {
    "",        "zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu",
    "yinniyu", "eyu",      "fayu",   "hanyu",   "riyu",      "taiyu",
};

} // namespace

LanguageManager* LanguageManager::instance_ = nullptr;

LanguageManager* LanguageManager::getInstance()
{
    if (!instance_)
        instance_ = new LanguageManager();
    return instance_;
}

void LanguageManager::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}

std::string LanguageManager::getLanguageWord(LANGUAGE_TYPE language)
{
    if (language < LANGUAGE_ZHONGWEN || language > LANGUAGE_TAIYU)
        return "";
    return kWords[static_cast<size_t>(language)];
}

std::string LanguageManager::getLanguageFile(LANGUAGE_TYPE language)
{
    return "language/language_" + getLanguageWord(language) + ".xml";
}

void LanguageManager::setCurrentLanguage(LANGUAGE_TYPE language)
{
    if (language == LANGUAGE_NONE) {
        // The host's answer comes back into this function. An answer of 0
        // (or text without a number) would ask again for ever: keep the
        // language we have and save nothing, so the next start asks again.
        if (askingHost_) {
            engine::log("language: the host gave no language number, keeping %d", static_cast<int>(current_));
            return;
        }
        askingHost_ = true;
        KeloSDKManager::getLanguage();
        askingHost_ = false;
        return;
    }
    if (language < LANGUAGE_ZHONGWEN || language > LANGUAGE_TAIYU) {
        engine::log("language: %d is not one of the twelve languages, using %d", static_cast<int>(language),
                    static_cast<int>(LANGUAGE_ZHONGWEN));
        language = LANGUAGE_ZHONGWEN;
    }
    current_ = language;
    onReadLanguage();
    KeloLocalManager::getInstance()->onWriteLocal();
}

void LanguageManager::onReadLanguage()
{
    table_ = engine::FileUtils::getInstance().getValueVectorFromFile(getLanguageFile(current_));
}
