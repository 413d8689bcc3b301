#include "host/KeloSDKManager.h"

#include <cctype>
#include <climits>

#include "engine/host/HostBridge.h"
#include "language/LanguageManager.h"

namespace {

constexpr float kBannerMargin = 15.0f;

} // namespace

bool KeloSDKManager::callHost(const char* name, const char* signature, const std::vector<std::string>& arguments)
{
    return engine::HostBridge::callVoid(name, signature, arguments) == engine::HostCallStatus::Called;
}

std::optional<std::string> KeloSDKManager::callHostForText(const char* name, const char* signature)
{
    return engine::HostBridge::callString(name, signature);
}

int KeloSDKManager::readLeadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

float KeloSDKManager::getBannerHeight()
{
    std::optional<std::string> answer = callHostForText("getBannerHeight", "()Ljava/lang/String;");
    int height = answer ? readLeadingInteger(*answer) : 0;
    return static_cast<float>(height) + kBannerMargin;
}

void KeloSDKManager::getLanguage()
{
    std::optional<std::string> answer = callHostForText("getLanguage", "()Ljava/lang/String;");
    if (!answer)
        return;
    LanguageManager::getInstance()->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(readLeadingInteger(*answer)));
}

void KeloSDKManager::showSplash()
{
    callHost("showSplash", "()V");
}

void KeloSDKManager::onAllInit()
{
    callHost("onAllInit", "()V");
}

void KeloSDKManager::onExit()
{
    callHost("onExit", "()V");
}

void KeloSDKManager::showCommon()
{
    callHost("showCommon", "()V");
}

void KeloSDKManager::onCommon()
{
    callHost("onCommon", "()V");
}

void KeloSDKManager::onApp(std::string link)
{
    callHost("onApp", "(Ljava/lang/String;)V", {link});
}
