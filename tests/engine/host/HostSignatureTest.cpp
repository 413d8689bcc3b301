#include <gtest/gtest.h>

#include "engine/host/HostSignature.h"

using engine::HostSignature;

namespace {

struct SignatureCase {
    const char* signature;
    bool valid;
    size_t strings;
    HostSignature::Returns returns;
};

TEST(HostSignatureTest, ParsesTheShapesTheGameUsesAndRefusesTheRest)
{
    using R = HostSignature::Returns;
    const SignatureCase cases[] = {
        {"()V", true, 0, R::Void},
        {"()Ljava/lang/String;", true, 0, R::String},
        {"(Ljava/lang/String;)V", true, 1, R::Void},
        {"(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", true, 2, R::String},
        {"", false, 0, R::Void},
        {"V", false, 0, R::Void},
        {"()", false, 0, R::Void},
        {"(V", false, 0, R::Void},
        {"()I", false, 0, R::Void},
        {"(I)V", false, 0, R::Void},
        {"(Ljava/lang/String)V", false, 0, R::Void},
        {"(Ljava/lang/Object;)V", false, 0, R::Void},
        {"()Ljava/lang/String;V", false, 0, R::Void},
        {"()VV", false, 0, R::Void},
        {" ()V", false, 0, R::Void},
    };
    for (const SignatureCase& c : cases) {
        SCOPED_TRACE(c.signature);
        std::optional<HostSignature> parsed = HostSignature::parse(c.signature);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(parsed->getStringParameterCount(), c.strings);
        EXPECT_EQ(parsed->getReturns(), c.returns);
    }
}

} // namespace
