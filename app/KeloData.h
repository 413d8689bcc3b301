#pragma once
// The in-memory blackboard of one dish. The scenes that make the dish hand
// their choices on through it (noodle shape, flavour, topping, dessert,
// table), the dress-up scene leaves a snapshot of the finished plate here
// for the serving scene, and the host bridge keeps its banner and
// interstitial flags and the installed-app list in it. Nothing here is
// saved: every process starts from the values set in the constructor.
//
// The accessors are virtual so that a test or a later scene can stand in
// its own state; the setters only store.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class RenderTexture;
}

class KeloData {
public:
    // Created on first use with the starting values.
    static KeloData* getInstance();
    // Deletes the instance (releasing the snapshot it holds), so the next
    // getInstance() starts afresh. For test teardown and shutdown only.
    static void destroyInstance();

    virtual ~KeloData();
    KeloData(const KeloData&) = delete;
    KeloData& operator=(const KeloData&) = delete;

    virtual bool getBannerClose() const { return bannerClose_; }
    virtual void setBannerClose(bool value) { bannerClose_ = value; }
    virtual bool getBannerSuccess() const { return bannerSuccess_; }
    virtual void setBannerSuccess(bool value) { bannerSuccess_ = value; }
    virtual bool getISAPPQUEST() const { return isAppQuest_; }
    virtual void setISAPPQUEST(bool value) { isAppQuest_ = value; }
    virtual bool getFirstHome() const { return firstHome_; }
    virtual void setFirstHome(bool value) { firstHome_ = value; }

    virtual int getDressXiGuan() const { return dressXiGuan_; }
    virtual void setDressXiGuan(int value) { dressXiGuan_ = value; }
    virtual int getDressShuiGuo() const { return dressShuiGuo_; }
    virtual void setDressShuiGuo(int value) { dressShuiGuo_ = value; }
    virtual int getDressBeiZi() const { return dressBeiZi_; }
    virtual void setDressBeiZi(int value) { dressBeiZi_ = value; }
    virtual int getDressGuoZhi() const { return dressGuoZhi_; }
    virtual void setDressGuoZhi(int value) { dressGuoZhi_ = value; }
    virtual int getDressBingJiLing() const { return dressBingJiLing_; }
    virtual void setDressBingJiLing(int value) { dressBingJiLing_ = value; }
    virtual int getDressZhuoZi() const { return dressZhuoZi_; }
    virtual void setDressZhuoZi(int value) { dressZhuoZi_ = value; }
    virtual int getDressDaoCha() const { return dressDaoCha_; }
    virtual void setDressDaoCha(int value) { dressDaoCha_ = value; }
    virtual int getDressPanZi() const { return dressPanZi_; }
    virtual void setDressPanZi(int value) { dressPanZi_ = value; }

    virtual int getSelectNoodle() const { return selectNoodle_; }
    virtual void setSelectNoodle(int value) { selectNoodle_ = value; }
    virtual int getNoodleKouWei() const { return noodleKouWei_; }
    virtual void setNoodleKouWei(int value) { noodleKouWei_ = value; }
    virtual int getNoodleTiaoLiao() const { return noodleTiaoLiao_; }
    virtual void setNoodleTiaoLiao(int value) { noodleTiaoLiao_ = value; }
    virtual int getNoodleCai() const { return noodleCai_; }
    virtual void setNoodleCai(int value) { noodleCai_ = value; }

    // The snapshot of the composed dish, held by the store: storing a new
    // one lets the old one go, and so does destroyInstance().
    virtual engine::RenderTexture* getSaveFace() const { return saveFace_.get(); }
    virtual void setSaveFace(engine::RenderTexture* texture);

    virtual bool getBannerVisible() const { return bannerVisible_; }
    virtual void setBannerVisible(bool value) { bannerVisible_ = value; }
    virtual bool getInterstitialSuccess() const { return interstitialSuccess_; }
    virtual void setInterstitialSuccess(bool value) { interstitialSuccess_ = value; }

    // A copy of the installed-app identifiers; the setter replaces them.
    virtual std::vector<std::string> getAppList() const { return appList_; }
    virtual void setAppList(const std::vector<std::string>& list) { appList_ = list; }

    // Splits text at every complete occurrence of delimiter. Empty pieces
    // between two delimiters and before a leading one are kept; a trailing
    // delimiter adds no empty piece, and empty text gives none. An empty
    // delimiter cannot split anything: the text comes back as one piece.
    static std::vector<std::string> getStringVector(std::string text, std::string delimiter);

protected:
    KeloData();

private:
    bool bannerClose_ = false;
    bool bannerSuccess_ = false;
    bool isAppQuest_ = false;
    bool firstHome_ = false;
    int dressXiGuan_ = 0;
    int dressShuiGuo_ = 0;
    int dressBeiZi_ = 0;
    int dressGuoZhi_ = 0;
    int dressBingJiLing_ = 0;
    int dressZhuoZi_ = 1;
    int dressDaoCha_ = 1;
    int dressPanZi_ = 1;
    int selectNoodle_ = 1;
    int noodleKouWei_ = 1;
    int noodleTiaoLiao_ = 0;
    int noodleCai_ = 0;
    engine::RefPtr<engine::RenderTexture> saveFace_;
    bool bannerVisible_ = false;
    bool interstitialSuccess_ = false;
    std::vector<std::string> appList_;

    static KeloData* instance_;
};
