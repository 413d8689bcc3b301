#pragma once
// The game's one door to the host platform: "call the static method NAME
// with the JNI signature SIG on the host helper class". A method that is not
// there is a normal answer (NotFound), never an error; the game goes on as
// if the call had been made.
//
// Two bridges implement it: JniHostBridge speaks to the Java host of the
// phone, HostMethodRegistry answers from methods registered in C++ (the
// desktop host and the tests). The process has one current bridge; with
// none installed every call is NotFound.
//
// Use from the game (all on the game-loop thread):
//     HostBridge::callVoid("showBanner", HostBridge::kVoid);
//     std::optional<std::string> height =
//         HostBridge::callString("getBannerHeight", HostBridge::kReturnsString);
//     HostBridge::callVoid("onApp", HostBridge::kTakesString, {link});
// Strings travel as UTF-8 both ways.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostCall.h"

namespace engine {

class HostBridge {
public:
    // The signature shapes the game uses.
    static constexpr const char* kVoid = "()V";
    static constexpr const char* kReturnsString = "()Ljava/lang/String;";
    static constexpr const char* kTakesString = "(Ljava/lang/String;)V";

    virtual ~HostBridge();

    // Calls the method; the signature says what it returns (text holds a
    // string answer). stringArgs must match the signature's String
    // parameters in number.
    virtual HostCallResult callStatic(const std::string& name, const std::string& signature,
                                      const std::vector<std::string>& stringArgs) = 0;

    // A method returning void; Failed (logged) when the signature returns
    // something else.
    HostCallStatus callStaticVoid(const std::string& name, const std::string& signature,
                                  const std::vector<std::string>& stringArgs = {});
    // A method returning a string; null unless it was called.
    std::optional<std::string> callStaticString(const std::string& name, const std::string& signature,
                                                const std::vector<std::string>& stringArgs = {});

    // --- The process's bridge -------------------------------------------------
    // Replaces the current bridge (null removes it). A bridge replaced while
    // one of its methods runs stays alive until that call returns.
    static void setCurrent(std::shared_ptr<HostBridge> bridge);
    static HostBridge* current();
    // The same calls through the current bridge: NotFound / null without one.
    static HostCallStatus callVoid(const std::string& name, const std::string& signature,
                                   const std::vector<std::string>& stringArgs = {});
    static std::optional<std::string> callString(const std::string& name, const std::string& signature,
                                                 const std::vector<std::string>& stringArgs = {});
};

} // namespace engine
