#pragma once
// An asset from the resource folder ("Resources/" + path, or the path alone): its text when it
// reads as a text resource, else its bytes.
#include "resources/abstract_res.h"

class InternalRes : public AbstractRes {
 public:
  static InternalRes* Allocate(const std::string& name) { return AllocateFromPool<InternalRes>(name); }
  void Recycle2Cache() override { DAdodaDuda::SafeObjectPool<InternalRes>::Instance().Recycle(this); }
  eResType resType() const override { return eResType::kInternal; }
  bool LoadSync() override;
  void LoadAsync() override;
  void AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy) override;
  void AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy) override;

  int32_t m_ResType = static_cast<int32_t>(eResType::kInternal);

 protected:
  engine::Routine DoLoadAsync() override;
};

class NetImageRes : public AbstractRes {
 public:
  NetImageRes();
  ~NetImageRes() override;
  static NetImageRes* Allocate(const std::string& name) { return AllocateFromPool<NetImageRes>(name); }
  void InitRes(const std::string& name) override;
  void Recycle2Cache() override { DAdodaDuda::SafeObjectPool<NetImageRes>::Instance().Recycle(this); }
  void OnCacheReset() override;
  eResType resType() const override { return eResType::kNetImageRes; }
  // The address of the image; the cache key is "NetImage:_" + the address's hash.
  void SetUrl(const std::string& url);
  const std::string& url() const { return m_Url; }
  const std::string& hashCode() const { return m_HashCode; }
  std::string localResPath() const;
  bool needDownload() const { return refCount() > 0; }
  int32_t fileSize() const { return 1; }

  bool LoadSync() override { return false; }
  void LoadAsync() override;
  float CalculateProgress() const override;
  void OnReleaseRes() override;

 protected:
  engine::Routine DoLoadAsync() override;

 private:
  std::string m_Url, m_HashCode;
  std::unique_ptr<class WebRequest> m_WWW;
};

// A local file read from the file system: a sprite, a texture, a text, an audio clip or bytes,
// by the kind of its name's prefix ("LocalText:" + path, ...).
class LocalRes : public AbstractRes {
 public:
  static LocalRes* Allocate(const std::string& name, eResType type);
  void Recycle2Cache() override { DAdodaDuda::SafeObjectPool<LocalRes>::Instance().Recycle(this); }
  void OnCacheReset() override;
  eResType resType() const override { return m_ResType; }
  const std::string& fullPath() const { return mFullPath; }
  const std::string& hashCode() const { return mHashCode; }
  std::string localResPath() const;
  ResObject* rawAsset() const override { return mRawAsset.get(); }

  // Starts the asynchronous load instead and gives false.
  bool LoadSync() override;
  void LoadAsync() override;
  void OnReleaseRes() override;

 protected:
  engine::Routine DoLoadAsync() override;

 private:
  eResType m_ResType = eResType::kLocalTextAsset;
  std::string mFullPath, mHashCode;
  std::unique_ptr<ResObject> mRawAsset;
};
