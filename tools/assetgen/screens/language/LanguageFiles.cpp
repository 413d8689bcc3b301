/*
 * Writes one property list per language from two tables: the shared list of text keys and, for
 * each language, its texts. A text belongs to the key at the same position, so the order within
 * each row carries the meaning. Nothing is drawn, and no font is used.
 */
#include "tools/assetgen/screens/language/LanguageFiles.h"

#include <array>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/PlistWriter.h"

namespace assetgen {

namespace {

// The keys of the text table, in file order.
constexpr std::array<const char*, 10> kIds = {"start",    "next",     "privacy_title", "agree", "disagree",
                                              "exit_ask", "rate_ask", "more_games",    "yes",   "no"};

// One row of the table below, which yields one output file.
struct Language {
    const char* word; // the word in the file name
    // Runs parallel to kIds: index 1 is "next" there and "Next" in the yingyu row. A row with too
    // many texts fails to compile, but one with too few compiles and ends in null pointers, so
    // count the texts when adding a key.
    std::array<const char*, 10> texts;
};

// In the order of the language numbers 1 to 12.
const Language kLanguages[] = {
    {"zhongwen",
     {"开始", "下一步", "隐私政策", "同意", "不同意", "要退出游戏吗？", "你喜欢这个游戏吗？", "更多游戏", "是", "否"}},
    {"yingyu",
     {"Start", "Next", "Privacy Policy", "Agree", "Disagree", "Leave the game?", "Do you like this game?", "More Games",
      "Yes", "No"}},
    {"alaboyu",
     {"ابدأ", "التالي", "سياسة الخصوصية", "موافق", "غير موافق", "هل تريد مغادرة اللعبة؟", "هل تحب هذه اللعبة؟",
      "المزيد من الألعاب", "نعم", "لا"}},
    {"putaoyayu",
     {"Começar", "Próximo", "Política de Privacidade", "Concordo", "Não concordo", "Sair do jogo?",
      "Você gosta deste jogo?", "Mais jogos", "Sim", "Não"}},
    {"xibanyayu",
     {"Empezar", "Siguiente", "Política de privacidad", "Acepto", "No acepto", "¿Salir del juego?",
      "¿Te gusta este juego?", "Más juegos", "Sí", "No"}},
    {"yuenanyu",
     {"Bắt đầu", "Tiếp theo", "Chính sách bảo mật", "Đồng ý", "Không đồng ý", "Thoát trò chơi?",
      "Bạn có thích trò chơi này không?", "Thêm trò chơi", "Có", "Không"}},
    {"yinniyu",
     {"Mulai", "Berikutnya", "Kebijakan Privasi", "Setuju", "Tidak setuju", "Keluar dari permainan?",
      "Apakah kamu suka permainan ini?", "Permainan lainnya", "Ya", "Tidak"}},
    {"eyu",
     {"Начать", "Далее", "Политика конфиденциальности", "Принимаю", "Не принимаю", "Выйти из игры?",
      "Тебе нравится эта игра?", "Ещё игры", "Да", "Нет"}},
    {"fayu",
     {"Commencer", "Suivant", "Politique de confidentialité", "J'accepte", "Je refuse", "Quitter le jeu ?",
      "Tu aimes ce jeu ?", "Plus de jeux", "Oui", "Non"}},
    {"hanyu",
     {"시작", "다음", "개인정보 처리방침", "동의", "동의 안 함", "게임을 종료할까요?", "이 게임이 마음에 드나요?",
      "더 많은 게임", "예", "아니요"}},
    {"riyu",
     {"スタート", "つぎへ", "プライバシーポリシー", "同意する", "同意しない", "ゲームをやめますか？",
      "このゲームは好きですか？", "ほかのゲーム", "はい", "いいえ"}},
    {"taiyu",
     {"เริ่ม", "ถัดไป", "นโยบายความเป็นส่วนตัว", "ยอมรับ", "ไม่ยอมรับ", "ออกจากเกมไหม?", "คุณชอบเกมนี้ไหม?", "เกมเพิ่มเติม", "ใช่",
      "ไม่"}},
};

} // namespace

void LanguageFiles::build(AssetWriter& out, const FontLibrary&)
{
    for (const Language& language : kLanguages) {
        PlistWriter plist;
        plist.beginArray();
        // The bound comes from kIds while texts is indexed too, so both array sizes must grow
        // together.
        for (std::size_t i = 0; i < kIds.size(); ++i) {
            plist.beginDict();
            plist.key("id");
            plist.string(kIds[i]);
            plist.key("info");
            plist.string(language.texts[i]);
            plist.endDict();
        }
        plist.endArray();
        // The std::string is needed because a literal and a char pointer can't be joined with +.
        // The word yingyu gives language/language_yingyu.xml.
        out.write(std::string("language/language_") + language.word + ".xml", plist.finish());
    }
}

} // namespace assetgen
