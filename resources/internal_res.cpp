/*
 * Loads assets from three sources: the engine's resource folder, a web address and the local file
 * system. LoadAsync() marks the res as loading and posts it to ResMgr, and DoLoadAsync() does the
 * slow part on a worker or through a web request and resumes once that has ended. A load that
 * succeeds stores m_Asset and then sets the ready state; one that fails ends in OnResLoadFaild().
 * A result that arrives when refCount() is zero or less is dropped and treated as a failure.
 */
#include "resources/internal_res.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "engine/resources.h"
#include "resources/file_path.h"
#include "resources/log.h"
#include "resources/res_loader.h"
#include "resources/res_mgr.h"
#include "resources/res_util.h"
#include "resources/web_request.h"

using DAdodaDuda::Log;

namespace {

// Text is tried first, so an asset that can be read as text never reaches LoadBinary(). The test
// is for presence, not content: an empty text still counts as found. Null means that neither form
// exists.
std::unique_ptr<ResObject> LoadFromResourceFolder(const std::string& path) {
  if (auto text = engine::Resources::LoadText(path)) {
    auto obj = std::make_unique<ResObject>(ResObject::Kind::Text, path);
    obj->text = *text;
    obj->bytes.assign(text->begin(), text->end());
    return obj;
  }
  if (auto bytes = engine::Resources::LoadBinary(path)) {
    auto obj = std::make_unique<ResObject>(ResObject::Kind::Bytes, path);
    obj->bytes = std::move(*bytes);
    return obj;
  }
  return nullptr;
}

// A wait of zero seconds only polls, so the routine that asks is not blocked. The future must come
// from std::launch::async: a deferred one would report "deferred" each time and the wait would
// never end.
bool FutureReady(const std::future<std::unique_ptr<ResObject>>& f) {
  return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// False means there is no manager to take the task. Callers then fail the load at once, since they
// have already set the loading state and nothing would move it on.
bool Post(AbstractRes* res) {
  if (ResMgr* mgr = ResMgr::Existing()) {
    mgr->PostRoutineTask(res);
    return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool InternalRes::LoadSync() {
  // A refused start is not always a failure: when the asset is ready already, the caller still
  // gets true.
  if (!CheckLoadAble()) return isReady(m_ResState);
  auto obj = LoadFromResourceFolder(ResUtil::AddressOf(m_Name, eResType::kInternal));
  if (!obj) {
    Log::E("Failed to Load Asset From Resources:" + m_Name);
    OnResLoadFaild();
    return false;
  }
  m_Asset = std::move(obj);
  resState(eResState::kReady);
  return true;
}

void InternalRes::LoadAsync() {
  if (!CheckLoadAble()) return;
  m_ResState = eResState::kLoading;
  if (!Post(this)) OnResLoadFaild();
}

engine::Routine InternalRes::DoLoadAsync() {
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  std::string path = ResUtil::AddressOf(m_Name, eResType::kInternal);
  // The path is captured by value because the worker runs on its own thread. The future lives in
  // the routine's frame across the wait, and destroying it early would block until the worker has
  // ended.
  auto request = std::async(std::launch::async, [path] { return LoadFromResourceFolder(path); });
  co_await engine::WaitUntil{[&request] { return FutureReady(request); }};
  auto obj = request.get();
  if (!obj) {
    Log::E("Failed to Load Resources:" + m_Name);
    OnResLoadFaild();
    co_return;
  }
  // The count is tested again because the last holder may have let go during the wait.
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  // The asset is put in place before the state changes, so code that sees the ready state finds
  // it.
  m_Asset = std::move(obj);
  resState(eResState::kReady);
}

void InternalRes::AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnSyncLoadFinish(loader, this); }
void InternalRes::AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnAsyncLoadFinish(loader, this); }

// ---------------------------------------------------------------------------------------------

NetImageRes::NetImageRes() = default;
// Defined here, where WebRequest is a complete type; the header only declares it, which is not
// enough for unique_ptr to delete it.
NetImageRes::~NetImageRes() = default;

// The base call comes first because the address is derived from m_Name.
void NetImageRes::InitRes(const std::string& name) {
  AbstractRes::InitRes(name);
  SetUrl(ResUtil::AddressOf(m_Name, eResType::kNetImageRes));
}

void NetImageRes::OnCacheReset() {
  AbstractRes::OnCacheReset();
  m_WWW.reset();
  m_Url.clear();
  m_HashCode.clear();
}

void NetImageRes::SetUrl(const std::string& url) {
  m_Url = url;
  m_HashCode = ResUtil::GetResNameTitle(eResType::kNetImageRes) + "_" + std::to_string(std::hash<std::string>{}(url));
}

// The two parts are joined as they are, so the folder text has to bring its own separator.
std::string NetImageRes::localResPath() const { return FilePath::persistentDataPath4Photo() + m_HashCode; }

// The request exists only while DoLoadAsync() waits for it, so progress is 0 before that and again
// afterwards.
float NetImageRes::CalculateProgress() const { return m_WWW ? m_WWW->progress() : 0.0f; }

void NetImageRes::LoadAsync() {
  if (!CheckLoadAble() || m_Name.empty()) return;
  m_ResState = eResState::kLoading;
  if (refCount() <= 0 || !Post(this)) OnResLoadFaild();
}

engine::Routine NetImageRes::DoLoadAsync() {
  m_WWW = std::make_unique<WebRequest>(m_Url);
  m_WWW->Start();
  co_await engine::WaitUntil{[this] { return m_WWW->isDone(); }};
  // Moving the request into a local frees it on each way out below, whether the load succeeds or
  // fails.
  std::unique_ptr<WebRequest> www = std::move(m_WWW);
  if (!www->error().empty()) {
    Log::E("Res:{0}, WWW Errors:{1}", m_Name, www->error());
    OnResLoadFaild();
    co_return;
  }
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  auto tex = std::make_unique<ResObject>(ResObject::Kind::Texture, m_Url);
  tex->bytes = www->TakeBytes();
  m_Asset = std::move(tex);
  resState(eResState::kReady);
}

void NetImageRes::OnReleaseRes() { m_Asset.reset(); }

// ---------------------------------------------------------------------------------------------

LocalRes* LocalRes::Allocate(const std::string& name, eResType type) {
  LocalRes* r = DAdodaDuda::SafeObjectPool<LocalRes>::Instance().Allocate();
  if (!r) return nullptr;
  r->InitRes(name);
  r->m_ResType = type;
  r->mFullPath = ResUtil::AddressOf(name, type);
  // The key hashes the resolved path, not the name, so it has to be built after mFullPath.
  r->mHashCode = ResUtil::GetResNameTitle(type) + "_" + std::to_string(std::hash<std::string>{}(r->mFullPath));
  return r;
}

void LocalRes::OnCacheReset() {
  AbstractRes::OnCacheReset();
  mRawAsset.reset();
  mFullPath.clear();
  mHashCode.clear();
}

std::string LocalRes::localResPath() const { return FilePath::shippedDataPath() + mHashCode; }

bool LocalRes::LoadSync() {
  LoadAsync();
  return false;
}

void LocalRes::LoadAsync() {
  if (!CheckLoadAble() || m_Name.empty()) return;
  m_ResState = eResState::kLoading;
  if (refCount() <= 0 || !Post(this)) OnResLoadFaild();
}

engine::Routine LocalRes::DoLoadAsync() {
  std::string path = mFullPath;
  // The worker only reads raw bytes and touches nothing of this object; the asset is built from
  // them after the wait.
  auto request = std::async(std::launch::async, [path]() -> std::unique_ptr<ResObject> {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto obj = std::make_unique<ResObject>(ResObject::Kind::Bytes, path);
    obj->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return obj;
  });
  co_await engine::WaitUntil{[&request] { return FutureReady(request); }};
  auto raw = request.get();
  if (!raw) {
    Log::E("WWW Error:cannot read " + mFullPath);
    OnResLoadFaild();
    co_return;
  }
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  std::unique_ptr<ResObject> obj;
  switch (m_ResType) {
    case eResType::kLocalSprite:
      obj = std::make_unique<ResObject>(ResObject::Kind::Sprite, mFullPath);
      obj->pivotX = obj->pivotY = 1.0f;
      obj->bytes = std::move(raw->bytes);
      break;
    case eResType::kLocalTexture:
      obj = std::make_unique<ResObject>(ResObject::Kind::Texture, mFullPath);
      obj->bytes = std::move(raw->bytes);
      break;
    case eResType::kLocalText:
      obj = std::make_unique<ResObject>(ResObject::Kind::Text, mFullPath);
      obj->text.assign(raw->bytes.begin(), raw->bytes.end());
      obj->bytes = raw->bytes;
      mRawAsset = std::make_unique<ResObject>(ResObject::Kind::Text, mFullPath);
      mRawAsset->text = obj->text;
      break;
    case eResType::kLocalAudioClip:
      obj = std::make_unique<ResObject>(ResObject::Kind::AudioClip, mFullPath);
      obj->bytes = std::move(raw->bytes);
      break;
    default:
      obj = std::make_unique<ResObject>(ResObject::Kind::Bytes, mFullPath);
      obj->bytes = raw->bytes;
      // The bytes are copied above because raw itself is kept for rawAsset(); moving them would
      // leave it empty.
      mRawAsset = std::move(raw);
      break;
  }
  m_Asset = std::move(obj);
  resState(eResState::kReady);
}

void LocalRes::OnReleaseRes() {
  m_Asset.reset();
  mRawAsset.reset();
}
