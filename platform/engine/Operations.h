#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/engine/Value.h"

class Component;

// Who sent a remote call: the sender's actor number (0 for a call made locally without the
// network) as stamped by the room service.
struct RpcInfo {
    int SenderActor = 0;
};

// Who may call a remote call, declared where its receiver is bound and checked by the network
// client before the receiver runs. The master is the room's master client as this client sees
// it when the call arrives; the owner is the owner of the object the call is addressed to, and
// the master for scene objects (which belong to the room). A call that runs here at once (a
// target that includes this client) counts as sent by the local player, checked the same way,
// so it runs here only where it would run on the other clients. Nobody: a receiver of this
// client's own interface (a button's call), which no remote call reaches.
enum class From { Anyone, Master, Owner, MasterOrOwner, Nobody };

namespace detail {

template <class T>
struct RpcArg;

#define FOURFOLD_RPC_ARG(CppType, Kind)                                             \
    template <>                                                                     \
    struct RpcArg<CppType> {                                                        \
        static constexpr ValueType Type = ValueType::Kind;                          \
        static bool Matches(const Value& v) { return v.Type() == ValueType::Kind; } \
        static CppType Get(const Value& v) { return std::get<CppType>(v.Raw()); }   \
    };
FOURFOLD_RPC_ARG(bool, Bool)
FOURFOLD_RPC_ARG(uint8_t, Byte)
FOURFOLD_RPC_ARG(int16_t, Int16)
FOURFOLD_RPC_ARG(int32_t, Int32)
FOURFOLD_RPC_ARG(int64_t, Int64)
FOURFOLD_RPC_ARG(float, Float)
FOURFOLD_RPC_ARG(double, Double)
FOURFOLD_RPC_ARG(std::string, String)
FOURFOLD_RPC_ARG(Vector2, Vector2)
FOURFOLD_RPC_ARG(Vector3, Vector3)
FOURFOLD_RPC_ARG(Quaternion, Quaternion)
#undef FOURFOLD_RPC_ARG

template <class T>
struct RpcArg<std::vector<T>> {
    static constexpr ValueType Type = ValueType::Array;
    static bool Matches(const Value& v) {
        auto array = v.Array();
        if (!array) {
            return false;
        }
        for (const Value& item : *array) {
            if (!RpcArg<T>::Matches(item)) {
                return false;
            }
        }
        return true;
    }
    static std::vector<T> Get(const Value& v) {
        std::vector<T> out;
        for (const Value& item : *v.Array()) {
            out.push_back(RpcArg<T>::Get(item));
        }
        return out;
    }
};

template <class T>
using Plain = std::remove_cvref_t<T>;

}  // namespace detail

// The operations of a component class that may be reached by name: delayed calls
// (`Invoke("CalculateScores", 0.5f)`) and receivers of remote calls. A class fills its table in
// its `Bind` override, once per class:
//
//     void GameController::Bind(Operations& ops) {
//         ops.Call("CalculateScores", &GameController::CalculateScores);
//         ops.Rpc("PlayerReady", &GameController::PlayerReady, From::Anyone);
//         ops.Rpc("StartCountDown", &GameController::StartCountDown, From::Master);
//     }
//
// A receiver takes plain arguments (bool, uint8_t, int16_t, int32_t, int64_t, float, double,
// std::string, Vector2, Vector3, Quaternion, std::vector of these) and may take a last
// `const RpcInfo&` to learn the sender. Several receivers may share a name: a call reaches the
// one whose parameter types match its arguments exactly.
class Operations {
public:
    using CallFn = std::function<void(Component&)>;
    using RpcFn = std::function<void(Component&, const ValueArray&, const RpcInfo&)>;

    struct Receiver {
        std::string Name;
        From Authority = From::Anyone;
        std::function<bool(const ValueArray&)> Matches;
        RpcFn Invoke;
    };

    // Binds a delayed-call operation; each name is bound once per class.
    template <class C>
    void Call(std::string name, void (C::*method)()) {
        AddCall(std::move(name), [method](Component& c) { (static_cast<C&>(c).*method)(); });
    }

    // Binds a receiver of remote call `name` that only senders `from` may reach.
    template <class C, class... A>
    void Rpc(std::string name, void (C::*method)(A...), From from) {
        AddReceiver<C>(std::move(name), method, from, std::index_sequence_for<A...>{});
    }

    // The delayed-call operation of that name, or nullptr.
    const CallFn* FindCall(std::string_view name) const;
    // The receiver of that name whose parameters match `args`, or nullptr.
    const Receiver* FindRpc(std::string_view name, const ValueArray& args) const;
    // Whether any receiver has that name (whatever its parameters).
    bool HasRpc(std::string_view name) const;

    // The table of a component's class, built by its `Bind` on first use and kept for the
    // process.
    static const Operations& Of(Component& component);

private:
    void AddCall(std::string name, CallFn fn);

    struct NamedCall {
        std::string Name;
        CallFn Fn;
    };

    template <class C, class M, size_t... I>
    void AddReceiver(std::string name, M method, From from, std::index_sequence<I...>) {
        using Traits = MethodArgs<M>;
        using Args = typename Traits::Args;
        constexpr size_t count = std::tuple_size_v<Args>;
        constexpr bool wantsInfo = Traits::WantsInfo;
        constexpr size_t plain = wantsInfo ? count - 1 : count;
        Receiver receiver;
        receiver.Name = std::move(name);
        receiver.Authority = from;
        receiver.Matches = [](const ValueArray& args) {
            return MatchAll<Args>(args, std::make_index_sequence<plain>{});
        };
        receiver.Invoke = [method](Component& c, const ValueArray& args, const RpcInfo& info) {
            InvokeWith<C, Args, wantsInfo>(static_cast<C&>(c), method, args, info,
                                           std::make_index_sequence<plain>{});
        };
        _receivers.push_back(std::move(receiver));
    }

    template <class M>
    struct MethodArgs;
    template <class C, class... A>
    struct MethodArgs<void (C::*)(A...)> {
        using Args = std::tuple<detail::Plain<A>...>;
        static constexpr bool LastIsInfo() {
            if constexpr (sizeof...(A) == 0) {
                return false;
            } else {
                return std::is_same_v<std::tuple_element_t<sizeof...(A) - 1, Args>, RpcInfo>;
            }
        }
        static constexpr bool WantsInfo = LastIsInfo();
    };

    template <class Args, size_t... I>
    static bool MatchAll(const ValueArray& args, std::index_sequence<I...>) {
        if (args.size() != sizeof...(I)) {
            return false;
        }
        return (detail::RpcArg<std::tuple_element_t<I, Args>>::Matches(args[I]) && ...);
    }

    template <class C, class Args, bool WantsInfo, class M, size_t... I>
    static void InvokeWith(C& target, M method, const ValueArray& args, const RpcInfo& info,
                           std::index_sequence<I...>) {
        if constexpr (WantsInfo) {
            (target.*method)(detail::RpcArg<std::tuple_element_t<I, Args>>::Get(args[I])..., info);
        } else {
            (target.*method)(detail::RpcArg<std::tuple_element_t<I, Args>>::Get(args[I])...);
        }
    }

    std::vector<NamedCall> _calls;
    std::vector<Receiver> _receivers;
};
